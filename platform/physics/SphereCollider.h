#pragma once
#include "platform/physics/Collider.h"

namespace physics {

// A sphere of `radius` around `center`; an unevenly scaled object scales it by its largest axis.
class SphereCollider final : public Collider {
    POUNCE_COMPONENT(SphereCollider)
  public:
    float radius = 0.5f;

    ShapeDesc Describe(const engine::Vec3& scale, const MeshLibrary& meshes) override;
};

}  // namespace physics
