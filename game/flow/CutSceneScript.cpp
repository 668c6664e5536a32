/*
 * Plays the level's intro as a chain of named timers, each step switching objects on or off and
 * scheduling what follows. Start schedules MyFun1, which schedules MyFun2; that one starts two
 * timers side by side, one for the jump and one for the hand-over to the game. Jump in turn
 * schedules JumpToIdle. The names passed to Invoke are the ones registered as operations in
 * StaticType, so a renamed step has to change in both places.
 */
#include "game/flow/CutSceneScript.h"

#include "game/flow/SavedProgress.h"
#include "platform/engine/Engine.h"
#include "platform/media/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "sdk/crosspromo/CrossPromoClientController.h"

namespace {

// Object references may be left empty in the scene; the step then skips that object and carries on
// with the rest.
void SetShown(const CutSceneScript::ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

const engine::ComponentType& CutSceneScript::StaticType() {
    using C = CutSceneScript;
    static const auto type = engine::TypeBuilder<C>("CutSceneScript")
                                 .Field("FirstObject", &C::FirstObject)
                                 .Field("SecondObject", &C::SecondObject)
                                 .Field("ThirddObject", &C::ThirddObject)
                                 .Field("Gorilla2", &C::Gorilla2)
                                 .Field("Parachute", &C::Parachute)
                                 .Field("FadeImage1", &C::FadeImage1)
                                 .Field("FadeImage2", &C::FadeImage2)
                                 .Field("IdleCamera", &C::IdleCamera)
                                 .Field("JumpCamera", &C::JumpCamera)
                                 .Field("CutSceneObjects", &C::CutSceneObjects)
                                 .Field("GamePlayObjects", &C::GamePlayObjects)
                                 .Field("Camera3", &C::Camera3)
                                 .Field("TimeToOnSecondCamera", &C::TimeToOnSecondCamera)
                                 .Field("TimeToOnThirdCamera", &C::TimeToOnThirdCamera)
                                 .Field("TimeToJump", &C::TimeToJump)
                                 .Field("TimeToOnGamePlay", &C::TimeToOnGamePlay)
                                 .Field("Mats", &C::Mats)
                                 .Field("Gorilla1Mats", &C::Gorilla1Mats)
                                 .Field("Gorilla2Mats", &C::Gorilla2Mats)
                                 .Operation("MyFun1", &C::MyFun1)
                                 .Operation("MyFun2", &C::MyFun2)
                                 .Operation("MyFun3", &C::MyFun3)
                                 .Operation("Jump", &C::Jump)
                                 .Operation("JumpToIdle", &C::JumpToIdle)
                                 .Build();
    return type;
}

// Puts the selected skin's material on each listed part that has a skinned mesh renderer; empty
// references and parts without one are passed over.
void CutSceneScript::Dress(const std::vector<ObjectRef>& parts) const {
    // The menu offers only the skins there are materials for; a store edited by hand leaves the
    // model as authored.
    const int32_t skin = SavedProgress::Get(SavedProgress::kSelectedGorilla);
    // The sign is tested first because a negative index cast to size_t would become a huge number.
    // With 3 materials, skins 0 to 2 are applied, and -1 or 3 change nothing.
    if (skin < 0 || static_cast<std::size_t>(skin) >= Mats.size()) return;
    for (const ObjectRef& part : parts) {
        if (!part) continue;
        if (auto* renderer = part->GetComponent<render::SkinnedMeshRenderer>())
            renderer->SetMaterial(Mats[skin]);
    }
}

void CutSceneScript::Awake() {
    // A level left from its pause or result panel arrives with the clock stopped.
    gameObject().engine().clock().timeScale = 1.0;
}

void CutSceneScript::Start() {
    Dress(Gorilla1Mats);
    if (CrossPromoClientController* icons = CrossPromoClientController::Instance())
        icons->ShowIcons(ScreeName::GamePlay);
    Invoke("MyFun1", TimeToOnSecondCamera);
}

void CutSceneScript::MyFun1() {
    SetShown(FirstObject, false);
    SetShown(SecondObject, true);
    SetShown(FadeImage1, true);
    Invoke("MyFun2", TimeToOnThirdCamera);
}

void CutSceneScript::MyFun2() {
    SetShown(SecondObject, false);
    SetShown(ThirddObject, true);
    // The second model gets its skin only when its shot begins, from a fresh read of the saved
    // selection.
    Dress(Gorilla2Mats);
    SetShown(FadeImage2, true);
    Invoke("Jump", TimeToJump);
    // Both delays count from this moment, not one after the other. With TimeToJump at 2 the
    // parachute step comes at 2.6 seconds, so a TimeToOnGamePlay of 2.5 would hand over before it.
    Invoke("MyFun3", TimeToOnGamePlay);
}

void CutSceneScript::Jump() {
    if (media::Animator* animator = Gorilla2 ? Gorilla2->GetComponent<media::Animator>() : nullptr)
        animator->SetBool("Jump", true);
    // Scheduled even when there is no model or animator, so the camera change and the parachute
    // still follow.
    Invoke("JumpToIdle", kJumpSeconds);
}

void CutSceneScript::JumpToIdle() {
    SetShown(IdleCamera, false);
    SetShown(JumpCamera, true);
    if (Gorilla2) {
        if (auto* animator = Gorilla2->GetComponent<media::Animator>()) animator->SetBool("Idle", true);
        // Gravity takes the model only from here on, through a body added at run time; a model
        // that already has one keeps it and gets no second.
        if (Gorilla2->GetComponent<physics::Rigidbody>() == nullptr)
            Gorilla2->AddComponent<physics::Rigidbody>();
    }
    SetShown(Parachute, true);
}

void CutSceneScript::MyFun3() {
    SetShown(CutSceneObjects, false);
    SetShown(GamePlayObjects, true);
}
