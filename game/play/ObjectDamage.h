#pragma once
// Hurts what runs into it: a contact with the player or an enemy sends "TakeDamage" with the
// amount to the root of what it met, and "ActivateRagdoll" after it when asked.
#include "platform/engine/Component.h"

namespace game {

class ObjectDamage final : public engine::Component {
    POUNCE_COMPONENT(ObjectDamage)

  public:
    int damage = 0;
    bool activateRagdoll = false;

    void OnCollisionEnter(const physics::Collision& collision) override;
};

}  // namespace game
