/*
 * Ties a collider's enabled state to the physics world of its engine and supplies the scale and
 * centre its shape description starts from.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics {

engine::Vec3 Collider::ShapeScale(const engine::Transform& transform) {
    engine::Vec3 scale = transform.localScale;
    // Multiplied axis by axis up to the root: 2 under a parent of 3 gives 6.
    for (const engine::Transform* p = transform.parent(); p != nullptr; p = p->parent())
        scale *= p->localScale;
    return scale;
}

Rigidbody* Collider::attachedRigidbody() const {
    return PhysicsWorld::AttachedBodyOf(*this);
}

ShapeDesc Collider::ScaledDesc(ShapeDesc::Kind kind, const engine::Vec3& scale) const {
    ShapeDesc desc;
    desc.kind = kind;
    desc.center = center * scale;
    return desc;
}

// Without a physics world, enabling adds the collider nowhere.
void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(gameObject().engine())) world->Add(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(gameObject().engine())) world->Remove(*this);
}

}  // namespace physics
