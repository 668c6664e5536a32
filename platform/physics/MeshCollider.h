#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/TriangleMesh.h"

namespace physics {

// A static triangle mesh: the triangles given to SetMesh, or else the mesh named `mesh` in the
// world's MeshLibrary. A name the library does not have, or triangles that index past their
// vertices, is an error line naming the object and the mesh, and the collider stays empty.
// Meant for static colliders and kinematic bodies: it does not collide with other meshes.
class MeshCollider final : public Collider {
    POUNCE_COMPONENT(MeshCollider)
  public:
    std::string mesh;

    void SetMesh(std::vector<engine::Vec3> vertices, std::vector<uint32_t> indices);

    ShapeDesc Describe(const engine::Vec3& scale, const MeshLibrary& meshes) override;

  private:
    std::shared_ptr<const TriangleMesh> own_;
    std::shared_ptr<const TriangleMesh> rejected_;  // reported once, until it changes
    // The last triangles found well formed: the world asks every step, and a level's terrain has
    // too many indices to check each time.
    std::shared_ptr<const TriangleMesh> checked_;
    std::string missing_;  // the name reported missing, until it changes
};

}  // namespace physics
