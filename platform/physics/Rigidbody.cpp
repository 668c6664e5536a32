/*
 * Holds a body's settings and the requests made to it between physics steps. The setters touch no
 * physics engine: they store values and raise flags, which PhysicsWorld, a friend, applies at its
 * next step. Enabling and disabling enter the body in its engine's world and take it out.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics {

const engine::ComponentType& Rigidbody::StaticType() {
    static const auto type = engine::TypeBuilder<Rigidbody>("Rigidbody")
                                 .Field("mass", &Rigidbody::mass)
                                 .Field("drag", &Rigidbody::drag)
                                 .Field("angularDrag", &Rigidbody::angularDrag)
                                 .Field("useGravity", &Rigidbody::useGravity)
                                 .Field("isKinematic", &Rigidbody::isKinematic)
                                 .Field("freezeRotationX", &Rigidbody::freezeRotationX)
                                 .Field("freezeRotationY", &Rigidbody::freezeRotationY)
                                 .Field("freezeRotationZ", &Rigidbody::freezeRotationZ)
                                 .Build();
    return type;
}

// The flag marks the value as set by code, and velocity() returns it at once, before any step has
// run.
void Rigidbody::SetVelocity(const engine::Vec3& velocity) {
    velocity_ = velocity;
    velocityChanged_ = true;
    wakeRequested_ = true;
}

void Rigidbody::SetAngularVelocity(const engine::Vec3& angularVelocity) {
    angularVelocity_ = angularVelocity;
    velocityChanged_ = true;
    wakeRequested_ = true;
}

// Calls add up until the step: (0, 10, 0) then (5, 0, 0) leaves (5, 10, 0).
void Rigidbody::AddForce(const engine::Vec3& force) {
    force_ += force;
    wakeRequested_ = true;
}

void Rigidbody::AddImpulse(const engine::Vec3& impulse) {
    impulse_ += impulse;
    wakeRequested_ = true;
}

// Only the last target set before a step counts, and wakeRequested_ is left as it was.
void Rigidbody::MovePosition(const engine::Vec3& position) {
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const engine::Quat& rotation) {
    moveRotation_ = rotation;
    hasMoveRotation_ = true;
}

void Rigidbody::OnEnable() {
    // Of gives null when the engine has no world; the body then stays out.
    if (PhysicsWorld* world = PhysicsWorld::Of(gameObject().engine())) world->Add(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(gameObject().engine())) world->Remove(*this);
}

}  // namespace physics
