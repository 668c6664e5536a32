#pragma once
// What an enemy does to the hero by standing near: within 10 m a living enemy wears the hero's
// health down every frame and holds its fire (it bites instead); from 20 m to 100 m it shoots;
// beyond 100 m it stops shooting. In between, the gun keeps what it was doing.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace game {

class DecreasePlayerHealth final : public engine::Component {
    POUNCE_COMPONENT(DecreasePlayerHealth)

  public:
    static constexpr float kCloseRange = 10.0f;
    static constexpr float kShootingFrom = 20.0f;
    static constexpr float kShootingUpTo = 100.0f;
    static constexpr float kProximityDamage = 0.05f;  // per rendered frame

    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> GunController;

    float distance() const { return Dis_; }

    void Start() override;
    void Update() override;

  private:
    float Dis_ = 0.0f;
};

}  // namespace game
