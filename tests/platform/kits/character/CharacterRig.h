#pragma once
// A headless rig for the hero: an engine with a physics world, a 200 m floor, the main camera with
// a camera double that records what the controller asks of it, the input state driven from the
// test, and the hero itself, a capsule body with the shipped hero animator.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputState.h"
#include "platform/kits/character/CharacterCamera.h"
#include "platform/kits/character/ThirdPersonController.h"
#include "platform/media/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace charactertest {

// What the controller asked of the camera, in order of the physics steps.
class CameraDouble final : public engine::Component, public kits::character::CharacterCamera {
    POUNCE_COMPONENT(CameraDouble)
  public:
    void ChangeState(std::string_view stateName, bool smooth) override;
    void ChangeState(std::string_view stateName, std::string_view pointName, bool smooth) override;
    void RotateCamera(float x, float y) override { look += engine::Vec2(x, y); }
    void Zoom(float value) override { zoom += value; }
    void SetTarget(engine::Transform* newTarget) override { target = newTarget; }

    std::vector<std::string> requests;  // "State", "State/Point" or "State~" when not smooth
    engine::Vec2 look{0.0f};
    float zoom = 0.0f;
    engine::Transform* target = nullptr;
};

class CharacterRig : public testing::Test {
  protected:
    static constexpr double kStep = 0.02;  // one frame is one physics step

    CharacterRig();
    ~CharacterRig() override;

    physics::BoxCollider& Box(const std::string& name, const engine::Vec3& position, const engine::Vec3& size,
                              const engine::Vec3& euler = engine::Vec3(0.0f));
    // The hero standing on the floor at `position` (its feet), facing +z.
    kits::character::ThirdPersonController& Hero(const engine::Vec3& position = engine::Vec3(0.0f));
    void AimCamera(float yawDegrees);
    void Frames(int count);
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5)); }
    float HeroYaw() const;

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
    input::InputState inputState;
    input::InputState* previousInput;
    engine::Engine engine;
    physics::PhysicsWorld world{engine};
    engine::GameObject* cameraObject = nullptr;
    CameraDouble* camera = nullptr;
    engine::GameObject* hero = nullptr;
    physics::Rigidbody* body = nullptr;
    media::Animator* animator = nullptr;
};

}  // namespace charactertest
