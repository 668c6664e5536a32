#pragma once
// One contact of a ragdoll's limb, sent whole to the ragdoll's root as "OnRagdollCollisionEnter".
// The impact force is the length of the contact's relative velocity, taken when the record is made.
#include "platform/engine/MessageArg.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collision.h"

namespace engine {
class GameObject;
}

namespace kits::character {

class RagdollCollision final : public engine::MessageRecord {
  public:
    RagdollCollision(engine::GameObject& sender, const physics::Collision& collision);

    engine::GameObject* sender() const { return sender_.Get(); }
    const physics::Collision& collision() const { return collision_; }
    float impactForce() const { return impactForce_; }

  private:
    engine::Ref<engine::GameObject> sender_;
    physics::Collision collision_;
    float impactForce_;
};

}  // namespace kits::character
