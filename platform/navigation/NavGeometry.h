#pragma once
// The static geometry a navigation mesh is built from: triangles in world space. A level's loader
// fills it from its static colliders; tests and tools add boxes and triangle lists directly.
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {
class Transform;
}

namespace navigation {

class NavGeometry {
  public:
    // A box of `size` around `center`, both in the object's local space, placed by its transform
    // (as a box collider is).
    void AddBox(const engine::Mat4& localToWorld, const engine::Vec3& size,
                const engine::Vec3& center = engine::kVec3Zero);
    void AddBox(const engine::Transform& transform, const engine::Vec3& size,
                const engine::Vec3& center = engine::kVec3Zero);
    // Triangles as index triples into `vertices`, placed by `localToWorld`. A surface is walkable
    // from the side toward which (b - a) x (c - a) points. A list whose index count is not a
    // multiple of three, or whose indices leave `vertices`, is an error line naming `source`, and
    // none of it is added.
    void AddTriangles(std::span<const engine::Vec3> vertices, std::span<const int> indices,
                      const engine::Mat4& localToWorld, std::string_view source);

    bool empty() const { return indices_.empty(); }
    // Flat x, y, z triples and index triples, as Recast reads them.
    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    int vertexCount() const { return static_cast<int>(vertices_.size() / 3); }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

  private:
    int AddVertex(const engine::Vec3& world);

    std::vector<float> vertices_;
    std::vector<int> indices_;
};

}  // namespace navigation
