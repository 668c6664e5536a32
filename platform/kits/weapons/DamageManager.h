#pragma once
// Hit points of anything guns can hurt. The death is reported once: the message "OnDead" with the
// killer's scene object goes to every component of the dying object, which the game's own death
// handling listens to. A dead object takes no more damage; with `destroyOnDeath` it is destroyed
// `destroyDelay` seconds after.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace kits::weapons {

class DamageManager final : public engine::Component {
    POUNCE_COMPONENT(DamageManager)

  public:
    int hitPoints = 100;
    bool destroyOnDeath = false;
    float destroyDelay = 5.0f;

    bool isDead() const { return dead_; }
    engine::GameObject* killer() const { return killer_.Get(); }

    // Takes `damage` hit points; the one that takes the last is the killer.
    void ApplyDamage(int damage, engine::GameObject* shooter);

    // What a hit on `object` hurts: the damage manager on it or its nearest parent that has one
    // (a limb, an enemy's gun), else the first one below it (the hero's, on its gun holder).
    static DamageManager* Of(engine::GameObject& object);

  private:
    bool dead_ = false;
    engine::Ref<engine::GameObject> killer_;
};

}  // namespace kits::weapons
