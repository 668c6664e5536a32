#pragma once
// What a bullet does to what its trigger meets: a living enemy or the hero takes its damage (the
// hero half of it) and the bullet's trigger goes off so it hits once; a building stops it (a
// bullet of a gun's pool goes back to it, any other is destroyed); the player's normal bullet
// breaks a car into its two parts.
#include "platform/engine/Component.h"

namespace game {

class MyBulletDamage final : public engine::Component {
    POUNCE_COMPONENT(MyBulletDamage)

  public:
    static constexpr std::string_view kCarBreakingBullet = "bullet_normal 1(Clone)";
    static constexpr float kPlayerDamageFactor = -0.5f;

    float Damage = 0.0f;

    void OnTriggerEnter(physics::Collider& other) override;

  private:
    void DisableTrigger();
    static void BreakCar(engine::GameObject& car);
};

}  // namespace game
