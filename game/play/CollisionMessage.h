#pragma once
// On each limb of a ragdoll: every contact the limb makes goes whole to the ragdoll's root as
// "OnRagdollCollisionEnter", where the character package weighs the impact.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace game {

class CollisionMessage final : public engine::Component {
    POUNCE_COMPONENT(CollisionMessage)

  public:
    // The root of the limb's hierarchy, taken on the first frame.
    engine::Ref<engine::GameObject> root;

    void Start() override;
    void OnCollisionEnter(const physics::Collision& collision) override;
};

}  // namespace game
