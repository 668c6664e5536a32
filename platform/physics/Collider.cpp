#include "platform/physics/Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics {

Rigidbody* Collider::attachedRigidbody() const {
    return PhysicsWorld::AttachedBodyOf(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(gameObject().engine())) world->Add(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(gameObject().engine())) world->Remove(*this);
}

}  // namespace physics
