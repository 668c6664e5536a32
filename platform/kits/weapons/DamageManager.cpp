/*
 * Counts hit points down and announces death. Callers find the component through Of and then call
 * ApplyDamage, which on the fatal hit records the killer, sends the message and, if asked to,
 * schedules the destruction.
 */
#include "platform/kits/weapons/DamageManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace kits::weapons {

const engine::ComponentType& DamageManager::StaticType() {
    static const auto type = engine::TypeBuilder<DamageManager>("DamageManager")
                                 .Field("hitPoints", &DamageManager::hitPoints)
                                 .Field("destroyOnDeath", &DamageManager::destroyOnDeath)
                                 .Field("destroyDelay", &DamageManager::destroyDelay)
                                 .Build();
    return type;
}

DamageManager* DamageManager::Of(engine::GameObject& object) {
    for (engine::Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
        if (auto* found = at->gameObject().GetComponent<DamageManager>()) return found;
    }
    // The hero's capsule is hit, its hit points sit on the gun holder below it.
    return object.GetComponentInChildren<DamageManager>();
}

void DamageManager::ApplyDamage(int damage, engine::GameObject* shooter) {
    // Zero and negative damage are ignored, so this cannot heal.
    if (dead_ || damage <= 0) return;
    hitPoints -= damage;
    if (hitPoints > 0) return;
    // Death and killer are recorded before the message goes out, so handlers can read both, and
    // damage they deal back to this object is ignored. `hitPoints` may end below zero: 10 less 25
    // leaves -15.
    dead_ = true;
    killer_ = shooter;
    gameObject().SendMessage("OnDead", engine::Ref<engine::GameObject>(shooter));
    if (destroyOnDeath) gameObject().engine().Destroy(gameObject(), destroyDelay);
}

}  // namespace kits::weapons
