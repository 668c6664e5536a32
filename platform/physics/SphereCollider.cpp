/*
 * Describes a sphere collider to the physics world as a radius with the object's scale already
 * applied.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace physics {

const engine::ComponentType& SphereCollider::StaticType() {
    static const auto type = ColliderTypeBuilder<SphereCollider>("SphereCollider")
                                 .Field("radius", &SphereCollider::radius)
                                 .Build();
    return type;
}

ShapeDesc SphereCollider::Describe(const engine::Vec3& scale, const MeshLibrary&) {
    ShapeDesc desc = ScaledDesc(ShapeDesc::Kind::Sphere, scale);
    // Absolute values keep a mirrored scale from giving a negative radius: 0.5 under (1, -3, 2)
    // becomes 1.5.
    desc.radius = std::abs(radius) * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return desc;
}

}  // namespace physics
