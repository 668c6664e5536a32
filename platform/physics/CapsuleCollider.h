#pragma once
#include "platform/physics/Collider.h"

namespace physics {

// A capsule along `direction` (0 X, 1 Y, 2 Z) of `height` end to end, caps included; a height
// below twice the radius gives a sphere. The scale along the axis scales the height, the larger
// of the other two the radius.
class CapsuleCollider final : public Collider {
    POUNCE_COMPONENT(CapsuleCollider)
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ShapeDesc Describe(const engine::Vec3& scale, const MeshLibrary& meshes) override;
};

}  // namespace physics
