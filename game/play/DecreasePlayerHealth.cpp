/*
 * Start picks one object tagged Player; Update measures the distance to it, takes health at close
 * range and switches the ShooterAI on or off. The enemy's own MyEnemyDamage decides whether it is
 * alive, so an enemy without one neither bites nor has its gun switched on.
 */
#include "game/play/DecreasePlayerHealth.h"

#include "game/play/MyEnemyDamage.h"
#include "game/play/MyPlayerHealth.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kits/weapons/ShooterAI.h"

namespace game {
namespace {

// Takes a null scene, so the caller can pass activeScene() unchecked; inactive objects are passed
// over.
engine::GameObject* FirstTagged(const engine::Scene* scene, std::string_view tag) {
    if (scene == nullptr) return nullptr;
    for (const auto& object : scene->objects()) {
        if (object->activeInHierarchy() && object->CompareTag(tag)) return object.get();
    }
    return nullptr;
}

}  // namespace

const engine::ComponentType& DecreasePlayerHealth::StaticType() {
    static const auto type = engine::TypeBuilder<DecreasePlayerHealth>("DecreasePlayerHealth")
                                 .Field("GunController", &DecreasePlayerHealth::GunController)
                                 .Build();
    return type;
}

void DecreasePlayerHealth::Start() {
    const engine::Engine& engine = gameObject().engine();
    engine::GameObject* player = FirstTagged(&engine.persistentScene(), "Player");
    // A player in the persistent scene is preferred to one in the active scene.
    Player = player != nullptr ? player : FirstTagged(engine.activeScene(), "Player");
}

void DecreasePlayerHealth::Update() {
    engine::GameObject* player = Player.Get();
    if (player == nullptr) return;
    Dis_ = glm::distance(transform().position(), player->transform().position());
    const auto* own = gameObject().GetComponent<MyEnemyDamage>();
    const bool alive = own != nullptr && own->Health > 0.0f;
    const engine::GameObject* gunObject = GunController.Get();
    auto* gun = gunObject != nullptr ? gunObject->GetComponent<kits::weapons::ShooterAI>() : nullptr;
    // Frames go on while the clock is stopped, hence the timeScale test. At 60 frames a second the
    // loss is 3 health a second.
    if (Dis_ < kCloseRange && alive && gameObject().engine().clock().timeScale == 1.0) {
        if (auto* health = player->GetComponent<MyPlayerHealth>()) health->Health -= kProximityDamage;
        if (gun != nullptr) gun->SetEnabled(false);
    }
    if (gun == nullptr) return;
    // At 15 neither branch runs, at 50 the gun comes on for a living enemy, and at 101 it goes
    // off.
    if (Dis_ > kShootingUpTo)
        gun->SetEnabled(false);
    else if (Dis_ > kShootingFrom && alive)
        gun->SetEnabled(true);
}

}  // namespace game
