/*
 * Health is changed from several places: melee contact here, bullets and the rewarded refill from
 * outside. Update is the single point that reacts, refreshing the bar and reporting the death. The
 * two trigger callbacks are independent of each other: staying in contact with an attacking enemy
 * wears health down, while entering a pickup gives feedback and removes it. Both show an object at
 * once and hide it later through a delayed operation named in StaticType.
 */
#include "game/play/MyPlayerHealth.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/media/Animation.h"
#include "platform/media/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/services/Services.h"

namespace game {

const engine::ComponentType& MyPlayerHealth::StaticType() {
    static const auto type =
        engine::TypeBuilder<MyPlayerHealth>("MyPlayerHealth")
            .Field("Health", &MyPlayerHealth::Health)
            .Field("HealthBar", &MyPlayerHealth::HealthBar)
            .Field("AnimatedPlayer", &MyPlayerHealth::AnimatedPlayer)
            .Field("StatScr", &MyPlayerHealth::StatScr)
            .Field("BloodSplash", &MyPlayerHealth::BloodSplash)
            .Field("PickupSound", &MyPlayerHealth::PickupSound)
            .Field("PickupAnimatedScore", &MyPlayerHealth::PickupAnimatedScore)
            .Operation("HideBloodSplash", &MyPlayerHealth::HideBloodSplash)
            .Operation("HidePickupAnimatedScore", &MyPlayerHealth::HidePickupAnimatedScore)
            .Build();
    return type;
}

void MyPlayerHealth::Update() {
    if (ui::Image* bar = HealthBar.Get()) bar->fillAmount = Health / kFullHealth;
    // Once DieFlag_ is set, the bar still follows Health but the death is not reported again, even
    // if health rises and falls once more.
    if (Health > 0.0f || DieFlag_) return;
    if (engine::GameObject* animated = AnimatedPlayer.Get()) {
        if (auto* animator = animated->GetComponent<media::Animator>()) animator->SetBool("Die", true);
    }
    ReportFailure();
    DieFlag_ = true;
}

void MyPlayerHealth::ReportFailure() {
    if (GameStat* stat = StatScr.Get()) return stat->FailFun();
    services::LogError("MyPlayerHealth on '" + gameObject().Path() + "': no GameStat to report the death to");
}

void MyPlayerHealth::OnTriggerStay(physics::Collider& other) {
    const engine::GameObject& attacker = other.gameObject();
    // The gun's object is excluded by name, so touching it does no melee damage even when it
    // carries the enemy tag.
    if (!attacker.CompareTag("Enemy") || attacker.name() == "Gun Controller") return;
    const auto* animation = attacker.GetComponent<media::Animation>();
    // Contact alone does not hurt: the enemy's "Attack" clip has to be playing at this step.
    if (animation == nullptr || !animation->IsPlaying("Attack")) return;
    // Damage needs exactly normal speed, so neither a paused clock at 0 nor a slowed one at 0.5
    // costs health.
    if (engine::Engine::Current().clock().timeScale != 1.0) return;
    // At 0.01 a step, one attacker needs about 10,000 steps to wear down a full 100.
    Health -= kMeleeDamage;
    if (engine::GameObject* splash = BloodSplash.Get()) splash->SetActive(true);
    Invoke("HideBloodSplash", kBloodSplashSeconds);
}

void MyPlayerHealth::OnTriggerEnter(physics::Collider& other) {
    engine::GameObject& pickup = other.gameObject();
    if (!pickup.CompareTag("Pickup")) return;
    if (engine::GameObject* feedback = PickupAnimatedScore.Get()) feedback->SetActive(true);
    Invoke("HidePickupAnimatedScore", kPickupFeedbackSeconds);
    if (const engine::GameObject* sound = PickupSound.Get()) {
        const engine::Transform& at = transform();
        // The copy is placed at the hero, not at the pickup, and is switched on because its
        // template is inactive.
        if (engine::GameObject* copy =
                engine::Engine::Current().Instantiate(*sound, at.position(), at.rotation()))
            copy->SetActive(true);
    }
    pickup.SetActive(false);
}

void MyPlayerHealth::HideBloodSplash() {
    if (engine::GameObject* splash = BloodSplash.Get()) splash->SetActive(false);
}

void MyPlayerHealth::HidePickupAnimatedScore() {
    if (engine::GameObject* feedback = PickupAnimatedScore.Get()) feedback->SetActive(false);
}

}  // namespace game
