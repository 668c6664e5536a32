/*
 * Gathers world-space triangles into two flat arrays, positions and indices, that the mesh build
 * reads later. A box is expanded into its corners and then into outward-facing triangles, while a
 * triangle list is checked in full before anything is appended. Both ways place their points by a
 * matrix and store them through the same vertex append, so indices refer to the combined array.
 */
#include "platform/navigation/NavGeometry.h"

#include <array>
#include <string>
#include <utility>

#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"

namespace navigation {

void NavGeometry::AddBox(const engine::Mat4& localToWorld, const engine::Vec3& size,
                         const engine::Vec3& center) {
    const engine::Vec3 half = size * 0.5f;
    std::array<engine::Vec3, 8> corners{};
    // The three low bits of i pick the side on x, y and z: corner 5 is binary 101, so +x, -y, +z.
    // The face table below relies on this numbering.
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 local =
            center +
            engine::Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        corners[i] = engine::Vec3(localToWorld * glm::vec4(local, 1.0f));
    }
    const engine::Vec3 middle(localToWorld * glm::vec4(center, 1.0f));
    // The faces as corner cycles; each triangle is wound so that its normal points away from the
    // box's middle, whatever the transform mirrors.
    static constexpr std::array<std::array<int, 4>, 6> kFaces{
        {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}}};
    for (const auto& face : kFaces) {
        // Splits the four-corner cycle as a fan from its first corner: face 0, 2, 6, 4 gives
        // triangles 0, 2, 6 and 0, 6, 4.
        for (const auto& [b, c] : {std::pair{1, 2}, std::pair{2, 3}}) {
            const engine::Vec3& p0 = corners[face[0]];
            // Copies, because the swap below must not reorder the shared corners.
            engine::Vec3 p1 = corners[face[b]];
            engine::Vec3 p2 = corners[face[c]];
            if (glm::dot(glm::cross(p1 - p0, p2 - p0), (p0 + p1 + p2) / 3.0f - middle) < 0.0f)
                std::swap(p1, p2);
            for (const engine::Vec3& corner : {p0, p1, p2})
                indices_.push_back(AddVertex(corner));
        }
    }
}

void NavGeometry::AddBox(const engine::Transform& transform, const engine::Vec3& size,
                         const engine::Vec3& center) {
    AddBox(transform.LocalToWorld(), size, center);
}

void NavGeometry::AddTriangles(std::span<const engine::Vec3> vertices, std::span<const int> indices,
                               const engine::Mat4& localToWorld, std::string_view source) {
    if (indices.size() % 3 != 0) {
        engine::LogEngineError("navigation: " + std::string(source) + ": " + std::to_string(indices.size()) +
                               " indices do not make whole triangles; left out of the navigation mesh");
        return;
    }
    for (const int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            engine::LogEngineError("navigation: " + std::string(source) + ": index " + std::to_string(index) +
                                   " is outside its " + std::to_string(vertices.size()) +
                                   " vertices; left out of the navigation mesh");
            return;
        }
    }
    // Taken before the vertices go in: after one box of 36 vertices, a list's index 2 is stored as
    // 38.
    const int first = vertexCount();
    for (const engine::Vec3& vertex : vertices)
        AddVertex(engine::Vec3(localToWorld * glm::vec4(vertex, 1.0f)));
    for (const int index : indices)
        indices_.push_back(first + index);
}

int NavGeometry::AddVertex(const engine::Vec3& world) {
    vertices_.insert(vertices_.end(), {world.x, world.y, world.z});
    return vertexCount() - 1;
}

}  // namespace navigation
