#pragma once
// A headless range for the weapon kit: a floor, the main camera, the bullet template
// "bullet_normal 1" as a scene holds it (read from scene data, inactive), the hero with two guns
// on its "Guns" object, enemies with hit points that note every "OnDead" they receive, and the
// input state driven from the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ComponentType.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputState.h"
#include "platform/kits/weapons/DamageManager.h"
#include "platform/kits/weapons/Gun.h"
#include "platform/kits/weapons/PlayerController.h"
#include "platform/kits/weapons/WeaponController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "support/TempDir.h"

namespace weaponstest {

// Notes each "OnDead" as "<object> killed by <killer>".
class DeathNote final : public engine::Component {
    POUNCE_COMPONENT(DeathNote)
  public:
    void OnDead(engine::Ref<engine::GameObject> killer);
    std::vector<std::string>* notes = nullptr;
};

// Stands for the game's score manager, whose GameOver the player's death calls by name.
class GameManager final : public engine::Component {
    POUNCE_COMPONENT(GameManager)
  public:
    void GameOver() { ++gameOvers; }
    int gameOvers = 0;
};

class WeaponRig : public testing::Test {
  protected:
    static constexpr double kStep = 0.02;

    WeaponRig();
    ~WeaponRig() override;

    physics::BoxCollider& Box(const std::string& name, const engine::Vec3& position,
                              const engine::Vec3& size);
    // An enemy standing at `position`: a 1 x 2 x 1 box tagged "Enemy" with hit points.
    kits::weapons::DamageManager& Enemy(const std::string& name, const engine::Vec3& position, int hitPoints);
    // A gun on a child of `holder`, firing the template.
    kits::weapons::Gun& GunOn(engine::GameObject& holder, const std::string& name);
    // The hero at the origin facing +z: a capsule tagged "Player", its "Guns" child 1.4 m up
    // with a player controller, a weapon controller, hit points, a rifle and a pistol.
    void Hero();
    void Frames(int count);
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5)); }
    int LiveBullets() const;

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
    input::InputState inputState;
    input::InputState* previousInput;
    testing_support::TempDir prefabs;
    engine::ComponentRegistry registry;
    engine::Engine engine;
    physics::PhysicsWorld world{engine};
    engine::GameObject* bulletTemplate = nullptr;
    std::vector<std::string> deaths;

    engine::GameObject* hero = nullptr;
    engine::GameObject* guns = nullptr;
    kits::weapons::PlayerController* player = nullptr;
    kits::weapons::WeaponController* weapons = nullptr;
    kits::weapons::DamageManager* armour = nullptr;
    kits::weapons::Gun* rifle = nullptr;
    kits::weapons::Gun* pistol = nullptr;
};

}  // namespace weaponstest
