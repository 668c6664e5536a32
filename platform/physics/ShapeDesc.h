#pragma once
// What a collider asks the physics world to build, in the collider object's local frame with the
// object's scale already applied. The world rebuilds a shape only when its description changes.
#include <memory>

#include "platform/engine/Math.h"
#include "platform/physics/TriangleMesh.h"

namespace physics {

struct ShapeDesc {
    enum class Kind { None, Box, Sphere, Capsule, Mesh };

    Kind kind = Kind::None;  // None: nothing to build (an empty collider)
    engine::Vec3 center{0.0f};
    engine::Vec3 halfExtents{0.0f};  // Box
    float radius = 0.0f;             // Sphere, Capsule
    float height = 0.0f;             // Capsule: end to end, caps included
    int axis = 1;                    // Capsule: 0 X, 1 Y, 2 Z
    std::shared_ptr<const TriangleMesh> mesh;
    engine::Vec3 meshScale{1.0f};

    bool operator==(const ShapeDesc&) const = default;
};

}  // namespace physics
