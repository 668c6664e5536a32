/*
 * Describes a scaled capsule by one radius and one height, since a capsule cannot be stretched
 * unevenly across its axis.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace physics {

const engine::ComponentType& CapsuleCollider::StaticType() {
    static const auto type = ColliderTypeBuilder<CapsuleCollider>("CapsuleCollider")
                                 .Field("radius", &CapsuleCollider::radius)
                                 .Field("height", &CapsuleCollider::height)
                                 .Field("direction", &CapsuleCollider::direction)
                                 .Build();
    return type;
}

ShapeDesc CapsuleCollider::Describe(const engine::Vec3& scale, const MeshLibrary&) {
    ShapeDesc desc = ScaledDesc(ShapeDesc::Kind::Capsule, scale);
    // A direction outside 0 to 2 is clamped, because it indexes `scale` below.
    desc.axis = std::clamp(direction, 0, 2);
    const float along = std::abs(scale[desc.axis]);
    const float across = std::max(std::abs(scale[(desc.axis + 1) % 3]), std::abs(scale[(desc.axis + 2) % 3]));
    desc.radius = std::abs(radius) * across;
    // Radius 0.5 and height 2 along Y at scale (3, 1, 1) give radius 1.5 and height max(2, 3) = 3,
    // a sphere.
    desc.height = std::max(std::abs(height) * along, 2.0f * desc.radius);
    return desc;
}

}  // namespace physics
