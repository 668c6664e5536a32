// Trigger volumes in the level ask for a camera state through the character controller, which
// requests it of the third-person camera every physics step: the hero walks into a corridor
// volume and the camera takes its state; a volume with no state ends the request.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/camera/TPCamera.h"
#include "game/camera/TriggerChangeCameraState.h"
#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/kits/character/ThirdPersonController.h"
#include "platform/media/Animator.h"
#include "platform/media/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace {

using engine::Vec3;

// Builds a floor, a hero with the character controller and a third-person camera, then sets the
// hero down inside trigger boxes and reads the camera's current state name. Each frame refreshes
// the input and steps the engine by 0.02 s; within those steps a volume's state reaches the camera
// by way of the hero's controller. The fixture installs its own services and input state for its
// lifetime, so their members must be set up before the engine that runs on them.
class CameraVolumeTest : public testing::Test {
  protected:
    CameraVolumeTest() : scopedServices(serviceSet), previousInput(input::Input::Use(&inputState)) {
        // Centred at -0.5 and 1 thick, the floor has its top at y = 0, the height the hero's
        // positions are measured from.
        Box("Floor", {0, -0.5f, 0}, {200, 1, 200});
        auto list = std::make_shared<game::TPCameraListData>();
        // A new list already holds Default, so the two added here follow it and Default stays
        // first.
        list->tpCameraStates.emplace_back("Aim");
        list->tpCameraStates.emplace_back("Corridor");
        engine::GameObject& cameraObject = engine.CreateGameObject("Main Camera");
        // Kept inactive until the list, the target and the hero are assigned, so the camera first
        // becomes active with all of them in place.
        cameraObject.SetActive(false);
        cameraObject.AddComponent<render::Camera>();
        camera = &cameraObject.AddComponent<game::TPCamera>();
        camera->CameraStateList = list;

        hero = &engine.CreateGameObject("Hero");
        hero->SetTag("Player");
        // The capsule is 1.8 tall, so its centre at 0.9 puts its lower end on the floor.
        hero->transform().localPosition = {0, 0.9f, 0};
        auto& capsule = hero->AddComponent<physics::CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        hero->AddComponent<physics::Rigidbody>().mass = 80.0f;
        auto& animator = hero->AddComponent<media::Animator>();
        std::ifstream file(std::string(POUNCE_CONTENT_DIR) + "/animators/hero.json");
        std::stringstream text;
        text << file.rdbuf();
        animator.controller = media::AnimatorController::Parse("hero", text.str(), "hero.json");
        // The animator was added to an active object before it had a controller; switching it off
        // and on enables it again with the controller set.
        animator.SetEnabled(false);
        animator.SetEnabled(true);
        hero->AddComponent<kits::character::ThirdPersonController>();
        camera->target = hero;
        camera->GorillaPlayer = hero;
        cameraObject.SetActive(true);
    }
    // Puts back the input state that was in use before, since the fixture's own one is about to be
    // destroyed.
    ~CameraVolumeTest() override { input::Input::Use(previousInput); }

    physics::BoxCollider& Box(const std::string& name, const Vec3& position, const Vec3& size) {
        engine::GameObject& object = engine.CreateGameObject(name);
        object.transform().localPosition = position;
        auto& box = object.AddComponent<physics::BoxCollider>();
        box.size = size;
        return box;
    }
    game::TriggerChangeCameraState& Volume(const Vec3& position, const std::string& state) {
        // Centred at y = 1.5 and 3 high, the box stands on the floor. At x = 10 it spans 8 to 12,
        // well clear of a hero at 0.
        auto& box = Box("Volume " + state, position, {4, 3, 4});
        box.isTrigger = true;
        auto& volume = box.gameObject().AddComponent<game::TriggerChangeCameraState>();
        volume.cameraState = state;
        return volume;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            inputState.BeginFrame();
            input::Controls::Update(inputState);
            engine.Step(0.02);
        }
    }
    void HeroAt(const Vec3& position) {
        // The position given is a point on the floor; 0.9 lifts it to the capsule's centre. The
        // five frames, 0.1 s, give the trigger and the controller time to pass the request on.
        hero->transform().SetPosition(position + Vec3(0, 0.9f, 0));
        Frames(5);
    }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet{.log = &logSink};
    services::ScopedServices scopedServices;
    input::InputState inputState;
    input::InputState* previousInput;
    engine::Engine engine;
    physics::PhysicsWorld world{engine};
    game::TPCamera* camera = nullptr;
    engine::GameObject* hero = nullptr;
};

TEST_F(CameraVolumeTest, AVolumeHandsItsStateToTheCameraUntilAnEmptyOneEndsIt) {
    Volume({10, 1.5f, 0}, "Corridor");
    Volume({-10, 1.5f, 0}, "");
    Frames(5);
    EXPECT_EQ(camera->currentStateName, "Default");

    HeroAt({10, 0, 0});
    EXPECT_EQ(camera->currentStateName, "Corridor");
    // At x = 0 the hero touches neither box, so the state seen here is the one kept from the last
    // volume.
    HeroAt({0, 0, 0});
    EXPECT_EQ(camera->currentStateName, "Corridor") << "leaving changes nothing";
    HeroAt({-10, 0, 0});
    EXPECT_EQ(camera->currentStateName, "Default");
}

TEST_F(CameraVolumeTest, OnlyThePlayerOperatesAVolume) {
    Volume({10, 1.5f, 0}, "Corridor");
    // The same placement reaches Corridor in the test above, so the tag is what makes the
    // difference here.
    hero->SetTag("Untagged");
    HeroAt({10, 0, 0});
    EXPECT_EQ(camera->currentStateName, "Default");
}

}  // namespace
