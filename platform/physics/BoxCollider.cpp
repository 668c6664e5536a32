/*
 * Lists a box collider's fields in its type table and describes its scaled shape.
 */
#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace physics {

const engine::ComponentType& BoxCollider::StaticType() {
    static const auto type =
        ColliderTypeBuilder<BoxCollider>("BoxCollider").Field("size", &BoxCollider::size).Build();
    return type;
}

ShapeDesc BoxCollider::Describe(const engine::Vec3& scale, const MeshLibrary&) {
    ShapeDesc desc = ScaledDesc(ShapeDesc::Kind::Box, scale);
    // The absolute value keeps a mirrored box positive: size 2 at scale -3 gives a half extent of
    // 3.
    desc.halfExtents = glm::abs(size * scale) * 0.5f;
    return desc;
}

}  // namespace physics
