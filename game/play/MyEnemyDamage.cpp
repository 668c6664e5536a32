/*
 * Health is a public field that others lower directly, as a bullet does; Update polls it, redraws
 * the bar and passes the first drop to zero or below to HandleDeath. That shuts down the enemy and
 * its gun piece by piece, while the object itself stays for a few seconds so that the death can be
 * seen. DieFlag_ keeps the sequence from running twice in that time.
 */
#include "game/play/MyEnemyDamage.h"

#include "game/play/ByTypeName.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/ai/AnimalAI.h"
#include "platform/kits/minimap/MapMarker.h"
#include "platform/kits/weapons/ShooterAI.h"
#include "platform/media/Animation.h"
#include "platform/media/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/Services.h"

namespace game {
namespace {

// Accepts a null object and a missing component alike, so HandleDeath needs no checks for enemies
// without a gun or one of the parts.
template <class T>
void SetEnabledOn(const engine::GameObject* object, bool enabled) {
    if (object == nullptr) return;
    if (T* component = object->GetComponent<T>()) component->SetEnabled(enabled);
}

}  // namespace

const engine::ComponentType& MyEnemyDamage::StaticType() {
    static const auto type = engine::TypeBuilder<MyEnemyDamage>("MyEnemyDamage")
                                 .Field("Health", &MyEnemyDamage::Health)
                                 .Field("HealthBar", &MyEnemyDamage::HealthBar)
                                 .Field("GunController", &MyEnemyDamage::GunController)
                                 .Field("AnimatedScore", &MyEnemyDamage::AnimatedScore)
                                 .Operation("RaiseAgent", &MyEnemyDamage::RaiseAgent)
                                 .Operation("HideAnimatedScore", &MyEnemyDamage::HideAnimatedScore)
                                 .Build();
    return type;
}

void MyEnemyDamage::Start() {
    DieFlag_ = false;
    // The name matches the operation registered in StaticType, so a rename has to change both.
    Invoke("RaiseAgent", kRaiseAgentSeconds);
}

void MyEnemyDamage::RaiseAgent() {
    if (auto* agent = gameObject().GetComponent<navigation::NavMeshAgent>())
        agent->baseOffset = kAgentBaseOffset;
}

void MyEnemyDamage::Update() {
    // Health of 40 fills 0.4 of the bar. Health is not clamped: 10 less a hit of 25 leaves -15,
    // hence the test below for zero or less.
    if (ui::Image* bar = HealthBar.Get()) bar->fillAmount = Health / kFullHealth;
    if (Health <= 0.0f && !DieFlag_) HandleDeath();
}

void MyEnemyDamage::HandleDeath() {
    engine::GameObject& enemy = gameObject();
    const engine::GameObject* gun = GunController.Get();
    SetEnabledOn<ai::AnimalAI>(&enemy, false);
    SetEnabledOn<kits::weapons::ShooterAI>(gun, false);
    if (auto* marker = enemy.GetComponent<minimap::MapMarker>()) marker->SetSize(0.0f);
    SetEnabledOn<navigation::NavMeshAgent>(&enemy, false);
    if (auto* animation = enemy.GetComponent<media::Animation>()) animation->Play("death");
    // The level's counter, wherever its "Scripts" object hangs (under the level's gameplay root).
    engine::Component* counter = ByTypeName::InScene(enemy.engine(), "EnemyCounter");
    // AddToField is tried only if the counter was found; either failure is logged and the rest of
    // the death still runs.
    if (counter == nullptr || !ByTypeName::AddToField(*counter, "TotalEnemies", -1))
        services::LogError("MyEnemyDamage on '" + enemy.Path() +
                           "': no EnemyCounter.TotalEnemies in the scene to count the death off");
    if (engine::GameObject* score = AnimatedScore.Get()) score->SetActive(true);
    SetEnabledOn<media::AudioSource>(gun, true);
    SetEnabledOn<physics::BoxCollider>(&enemy, false);
    SetEnabledOn<physics::BoxCollider>(gun, false);
    Invoke("HideAnimatedScore", kAnimatedScoreSeconds);
    // The body goes after 5 seconds and the score is hidden after 1, so the hiding comes due while
    // this component still exists.
    enemy.engine().Destroy(enemy, kRemoveBodySeconds);
    DieFlag_ = true;
}

void MyEnemyDamage::HideAnimatedScore() {
    if (engine::GameObject* score = AnimatedScore.Get()) score->SetActive(false);
}

}  // namespace game
