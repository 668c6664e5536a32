#pragma once
// An enemy's trigger finger, on its "Gun Controller" object beside a Gun: while enabled it turns
// the gun toward the target (at `turnSpeed`, so a target that runs across is led by nothing and
// trailed by the aim) and fires whenever the target is within `range` and the aim is within
// `aimTolerance` degrees of it. The gun's own rate and spread decide the rest: tuned so a hero
// in the open can take a few enemies at once for a while, and one that runs is hit far less.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
}

namespace kits::weapons {

class Gun;

class ShooterAI final : public engine::Component {
    POUNCE_COMPONENT(ShooterAI)

  public:
    engine::Ref<engine::GameObject> target;  // found by `targetTag` when not given
    std::string targetTag = "Player";
    float aimHeight = 0.4f;   // above the target's position (a hero's capsule centre): its chest
    float turnSpeed = 90.0f;  // degrees a second
    float range = 60.0f;
    float aimTolerance = 6.0f;

    Gun* gun() const { return gun_; }

    // The gun is taken when it wakes: add the Gun first.
    void Awake() override;
    void Update() override;

  private:
    Gun* gun_ = nullptr;
};

}  // namespace kits::weapons
