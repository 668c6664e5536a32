#pragma once
#include "platform/physics/Collider.h"

namespace physics {

// A box of `size`, centred on `center`.
class BoxCollider final : public Collider {
    POUNCE_COMPONENT(BoxCollider)
  public:
    engine::Vec3 size{1.0f};

    ShapeDesc Describe(const engine::Vec3& scale, const MeshLibrary& meshes) override;
};

}  // namespace physics
