#pragma once
// Turns the hero's locomotion into the visible model's flags: "Walk" or "Run" while it moves,
// "Idle" while it stands, each with its sound loop. The model's animator settles its state from
// the three flags together, so a moving row leaves "Idle" as it was and the still row "Run".
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace game {

class GoriilaScript final : public engine::Component {
    POUNCE_COMPONENT(GoriilaScript)

  public:
    // The level whose ground the hero must not fall through as physics would have it.
    static constexpr int kKinematicLevel = 7;
    static constexpr float kMovingSpeed = 0.1f;

    engine::Ref<engine::GameObject> GorillaObject;
    engine::Ref<engine::GameObject> WalkSound;
    engine::Ref<engine::GameObject> RunSound;

    void Start() override;
    void Update() override;
};

}  // namespace game
