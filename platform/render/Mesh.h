#pragma once
// A mesh as the renderer draws it and the model loader makes it: vertex streams of equal length,
// triangles as index triples in one or more submeshes (one per material slot), and for a skinned
// mesh four joints and weights per vertex. Data only: the desktop front end uploads it, headless
// runs never do.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace render {

struct Submesh {
    uint32_t firstIndex = 0;  // into Mesh::indices
    uint32_t indexCount = 0;  // a multiple of three
};

struct Mesh {
    std::string name;
    std::vector<engine::Vec3> positions;
    std::vector<engine::Vec3> normals;  // empty, or one per position
    std::vector<engine::Vec2> uvs;      // empty, or one per position
    std::vector<engine::Vec4> colors;   // empty, or one per position (vertex colours, linear)
    std::vector<uint32_t> indices;
    std::vector<Submesh> submeshes;  // empty means one submesh over every index
    // Skinning: empty, or one entry per position.
    std::vector<std::array<uint16_t, 4>> joints;
    std::vector<engine::Vec4> weights;
    engine::Vec3 boundsMin{0.0f};  // of the positions, in the mesh's own space
    engine::Vec3 boundsMax{0.0f};

    bool skinned() const { return !joints.empty(); }
    // Sets the bounds from the positions.
    void RecalculateBounds();
    // One tangent a vertex for a normal map: xyz along the texture's +u, at right angles to the
    // vertex's normal, and w the side (+1 or -1) toward which +v runs, so the bitangent along +v
    // is cross(normal, tangent) * w. Averaged over the triangles sharing the vertex; where the
    // texture coordinates give no direction (none, or a triangle's all alike), any direction at
    // right angles to the normal. Empty for a mesh without normals.
    std::vector<engine::Vec4> Tangents() const;
};

}  // namespace render
