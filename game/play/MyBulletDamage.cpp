#include "game/play/MyBulletDamage.h"

#include "game/play/MyEnemyDamage.h"
#include "game/play/MyPlayerHealth.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/weapons/Bullet.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/Services.h"

namespace game {

const engine::ComponentType& MyBulletDamage::StaticType() {
    static const auto type = engine::TypeBuilder<MyBulletDamage>("MyBulletDamage")
                                 .Field("Damage", &MyBulletDamage::Damage)
                                 .Build();
    return type;
}

void MyBulletDamage::OnTriggerEnter(physics::Collider& other) {
    engine::GameObject& target = other.gameObject();
    if (target.CompareTag("Enemy")) {
        if (auto* enemy = target.GetComponent<MyEnemyDamage>(); enemy != nullptr && enemy->Health > 0.0f) {
            enemy->Health -= Damage;
            DisableTrigger();
        }
    }
    if (target.CompareTag("Player")) {
        if (auto* player = target.GetComponent<MyPlayerHealth>();
            player != nullptr && player->Health > 0.0f) {
            player->Health += Damage * kPlayerDamageFactor;
            DisableTrigger();
        }
    }
    // A bullet of a gun's pool is put away, back to the pool for another shot, so a fight at a
    // wall builds no new bullets; any other is destroyed.
    if (target.CompareTag("Building")) {
        DisableTrigger();
        const auto* bullet = gameObject().GetComponent<kits::weapons::Bullet>();
        const bool pooled = bullet != nullptr && bullet->pooled();
        gameObject().SetActive(false);
        if (!pooled) gameObject().engine().Destroy(gameObject());
    }
    if (target.CompareTag("Car") && gameObject().name() == kCarBreakingBullet) BreakCar(target);
}

void MyBulletDamage::DisableTrigger() {
    if (auto* sphere = gameObject().GetComponent<physics::SphereCollider>()) sphere->SetEnabled(false);
}

// The car's model is its two parts under the whole: each is let go where it stands, and the
// whole goes.
void MyBulletDamage::BreakCar(engine::GameObject& car) {
    constexpr int kParts = 2;
    for (int part = 0; part < kParts; ++part) {
        const auto& children = car.transform().children();
        if (children.empty()) {
            services::LogError("MyBulletDamage: the car '" + car.Path() +
                               "' has fewer than two parts to break into");
            break;
        }
        engine::Transform& child = *children.front();
        child.gameObject().SetActive(true);
        child.SetParent(nullptr, true);
    }
    car.engine().Destroy(car);
}

}  // namespace game
