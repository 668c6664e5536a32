#pragma once
// GL buffers of the scene's meshes, each uploaded once into one vertex array, looked up by the
// mesh's address. A mesh whose streams or indices do not fit together is one error line naming
// it and is never drawn.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"

namespace desktop {

class MeshCache {
  public:
    // Where the per-instance model matrix goes: four vec4 attributes from this location on.
    static constexpr uint32_t kModelAttribute = 6;
    // The tangent for a normal map (render::Mesh::Tangents), worked out as the mesh is uploaded.
    static constexpr uint32_t kTangentAttribute = 10;

    struct GpuMesh {
        uint32_t vertexArray = 0;
        std::vector<render::Submesh> submeshes;  // checked against the indices
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // What keeps `mesh` from being drawn: a stream of another length than the positions, an
    // index past them, a submesh past the indices or not of whole triangles.
    static std::optional<std::string> Problem(const render::Mesh& mesh);

    // The uploaded mesh, or nothing for one that cannot be drawn.
    const GpuMesh* Get(const std::shared_ptr<const render::Mesh>& mesh);
    // Frees the buffers of meshes nobody holds any more.
    void DropUnused();

  private:
    struct Entry {
        // The address alone could be a new mesh at a freed one's place.
        std::weak_ptr<const render::Mesh> mesh;
        GpuMesh gpu;
        uint32_t vertexBuffer = 0;
        uint32_t indexBuffer = 0;
        bool drawable = false;
    };
    static void Upload(const render::Mesh& mesh, Entry& entry);
    static void Free(const Entry& entry);

    std::unordered_map<const render::Mesh*, Entry> entries_;
};

}  // namespace desktop
