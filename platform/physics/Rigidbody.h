#pragma once
// A body the physics world moves. Dynamic bodies fall, collide and write their pose back to the
// transform after every physics step; kinematic ones (`isKinematic`) follow their transform, or
// MovePosition/MoveRotation, and push dynamic bodies without being pushed. The shape is that of
// its colliders: those on its object and on children without a body of their own. A body without
// any solid collider is not simulated.
//
// Velocities, forces and impulses set between steps are applied at the next step. A mass that
// is not positive is an error line naming the object, and the body weighs 1.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace physics {

class Rigidbody final : public engine::Component {
    POUNCE_COMPONENT(Rigidbody)
  public:
    float mass = 1.0f;
    float drag = 0.0f;          // each step scales the velocity by 1 / (1 + drag * step)
    float angularDrag = 0.05f;  // the same for spin
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    // World velocity in metres per second; spin in radians per second about each world axis.
    engine::Vec3 velocity() const { return velocity_; }
    void SetVelocity(const engine::Vec3& velocity);
    engine::Vec3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const engine::Vec3& angularVelocity);

    // A force in newtons over the next step; an impulse in newton-seconds, at once.
    void AddForce(const engine::Vec3& force);
    void AddImpulse(const engine::Vec3& impulse);
    // A kinematic body moves there during the next step, pushing what is in its way.
    void MovePosition(const engine::Vec3& position);
    void MoveRotation(const engine::Quat& rotation);

    bool IsSleeping() const { return sleeping_; }
    void WakeUp() { wakeRequested_ = true; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;

    void* entry_ = nullptr;  // the world's record of this body, while it is in the world
    engine::Vec3 velocity_{0.0f};
    engine::Vec3 angularVelocity_{0.0f};
    bool velocityChanged_ = false;
    engine::Vec3 force_{0.0f};
    engine::Vec3 impulse_{0.0f};
    bool hasMovePosition_ = false;
    engine::Vec3 movePosition_{0.0f};
    bool hasMoveRotation_ = false;
    engine::Quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool sleeping_ = false;
    bool wakeRequested_ = false;
};

}  // namespace physics
