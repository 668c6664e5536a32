#pragma once
// An enemy's health and its death: the bar's fill every frame, and once health first reaches zero
// the animal stops, its gun falls silent but for its last sound, its marker and colliders go, the
// death clip plays, the level's count of enemies drops by one and the body is removed later.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"

namespace game {

class MyEnemyDamage final : public engine::Component {
    POUNCE_COMPONENT(MyEnemyDamage)

  public:
    static constexpr float kFullHealth = 100.0f;
    static constexpr double kRaiseAgentSeconds = 2.0;
    static constexpr float kAgentBaseOffset = 0.2f;
    static constexpr double kAnimatedScoreSeconds = 1.0;
    static constexpr double kRemoveBodySeconds = 5.0;

    float Health = kFullHealth;
    engine::Ref<ui::Image> HealthBar;
    engine::Ref<engine::GameObject> GunController;
    engine::Ref<engine::GameObject> AnimatedScore;

    bool deathHandled() const { return DieFlag_; }

    void Start() override;
    void Update() override;

    void RaiseAgent();
    void HideAnimatedScore();

  private:
    void HandleDeath();

    bool DieFlag_ = false;
};

}  // namespace game
