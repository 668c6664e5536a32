/*
 * Runs as a per-frame relay: Update reads the "Speed" float from this object's own animator and
 * the sprint state from the controller beside it, then writes booleans to the animator on
 * GorillaObject, a separate object, and switches the two sound objects. No state is kept between
 * frames, so the outputs follow from the current readings alone. Start separately settles how the
 * body takes part in physics.
 */
#include "game/play/GoriilaScript.h"

#include "platform/engine/GameObject.h"
#include "platform/kits/character/ThirdPersonController.h"
#include "platform/media/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get()) target->SetActive(shown);
}

}  // namespace

const engine::ComponentType& GoriilaScript::StaticType() {
    static const auto type = engine::TypeBuilder<GoriilaScript>("GoriilaScript")
                                 .Field("GorillaObject", &GoriilaScript::GorillaObject)
                                 .Field("WalkSound", &GoriilaScript::WalkSound)
                                 .Field("RunSound", &GoriilaScript::RunSound)
                                 .Build();
    return type;
}

void GoriilaScript::Start() {
    // The stored level number is read once here, so a later change to it does not affect this
    // object.
    if (services::Store().GetInt("LevelNum") != kKinematicLevel) return;
    if (auto* body = gameObject().GetComponent<physics::Rigidbody>()) body->isKinematic = true;
}

void GoriilaScript::Update() {
    const auto* rootAnimator = gameObject().GetComponent<media::Animator>();
    const auto* locomotion = gameObject().GetComponent<kits::character::ThirdPersonController>();
    // Without an animator the speed reads as 0, which leads to the standing branch and silences
    // both sounds.
    const float speed = rootAnimator != nullptr ? rootAnimator->GetFloat("Speed") : 0.0f;
    const bool sprinting = locomotion != nullptr && locomotion->isSprinting;
    engine::GameObject* model = GorillaObject.Get();
    auto* animator = model != nullptr ? model->GetComponent<media::Animator>() : nullptr;
    // The comparison is strict: 0.1 still counts as standing. Sprinting matters only above it, and
    // a missing controller counts as walking.
    if (speed > kMovingSpeed) {
        if (animator != nullptr) {
            animator->SetBool("Walk", !sprinting);
            animator->SetBool("Run", sprinting);
        }
        Show(WalkSound, !sprinting);
        Show(RunSound, sprinting);
    } else {
        if (animator != nullptr) {
            animator->SetBool("Walk", false);
            animator->SetBool("Idle", true);
        }
        Show(WalkSound, false);
        Show(RunSound, false);
    }
}

}  // namespace game
