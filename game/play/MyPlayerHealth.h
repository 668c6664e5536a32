#pragma once
// The hero's health: shown as the bar's fill, worn down by biting enemies that stand in the hero's
// trigger, and at zero or below the death animation and the level's failure, reported once. A
// pickup walked into shows its feedback and sound and is taken away.
#include "game/flow/GameStat.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"

namespace game {

class MyPlayerHealth final : public engine::Component {
    POUNCE_COMPONENT(MyPlayerHealth)

  public:
    static constexpr float kFullHealth = 100.0f;
    static constexpr float kMeleeDamage = 0.01f;  // per physics step of each biting enemy
    static constexpr double kBloodSplashSeconds = 1.0;
    static constexpr double kPickupFeedbackSeconds = 0.75;

    float Health = kFullHealth;
    engine::Ref<ui::Image> HealthBar;
    engine::Ref<engine::GameObject> AnimatedPlayer;
    engine::Ref<GameStat> StatScr;  // the level's controller, which takes the failure
    engine::Ref<engine::GameObject> BloodSplash;
    engine::Ref<engine::GameObject> PickupSound;  // an inactive template, copied per pickup
    engine::Ref<engine::GameObject> PickupAnimatedScore;

    bool dieReported() const { return DieFlag_; }

    void Update() override;
    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerStay(physics::Collider& other) override;

    void HideBloodSplash();
    void HidePickupAnimatedScore();

  private:
    void ReportFailure();

    bool DieFlag_ = false;
};

}  // namespace game
