#pragma once
// The level scene's intro, three shots on timers: the hero in the chosen skin, a cut, a second
// cut to the hero about to jump, the jump, the parachute opening as the model is left to gravity,
// and the hand-over to the playable level, whose objects start only then. It reads no input.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"

class CutSceneScript : public engine::Component {
    POUNCE_COMPONENT(CutSceneScript)

  public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    static constexpr double kJumpSeconds = 0.6;  // from the jump to the parachute

    ObjectRef FirstObject, SecondObject, ThirddObject;  // the three shots
    ObjectRef Gorilla2;                                 // the hero of the third shot
    ObjectRef Parachute;
    ObjectRef FadeImage1, FadeImage2;
    ObjectRef IdleCamera, JumpCamera;
    ObjectRef CutSceneObjects, GamePlayObjects;
    ObjectRef Camera3;
    float TimeToOnSecondCamera = 0.0f;
    float TimeToOnThirdCamera = 0.0f;
    float TimeToJump = 0.0f;
    float TimeToOnGamePlay = 0.0f;
    // The skin materials by skin index, and the parts of the two models that wear them.
    std::vector<std::shared_ptr<render::Material>> Mats;
    std::vector<ObjectRef> Gorilla1Mats, Gorilla2Mats;

    void Awake() override;
    void Start() override;

    void MyFun1();
    void MyFun2();
    void MyFun3();
    void Jump();
    void JumpToIdle();

  private:
    void Dress(const std::vector<ObjectRef>& parts) const;
};
