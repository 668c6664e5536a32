#pragma once
// A small level for the animals, headless: a 40 m floor, a wall across the middle (x = 0, from
// z = -5 to 5, 2 m high), a navigation mesh built from them, and a hero (tagged "Player", a
// capsule, kept across loads) that the test moves by hand and that counts the "TakeDamage" it
// receives. Enemies are built as a level's would be: agent, capsule on a kinematic body, legacy
// clips and the game's enemy animator.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kits/ai/EnemyAnimal.h"
#include "platform/media/AnimatorControllerCache.h"
#include "platform/media/AnimatorSet.h"
#include "platform/navigation/NavWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace aitest {

constexpr double kFrame = 1.0 / 60.0;

// What the hero's damage handling would hear.
class DamageCounter final : public engine::Component {
    POUNCE_COMPONENT(DamageCounter)
  public:
    void TakeDamage(int amount) {
        ++hits;
        total += amount;
    }
    int hits = 0;
    int total = 0;
};

bool InsideWall(const engine::Vec3& position);

class AnimalRig : public testing::Test {
  protected:
    AnimalRig();
    ~AnimalRig() override;

    // The floor and the wall, and the mesh built from them.
    void BuildLevel();
    // An enemy standing at `at`, facing along +x, on the mesh.
    ai::EnemyAnimal& SpawnEnemy(const std::string& name, const engine::Vec3& at);
    engine::GameObject& Marker(const std::string& name, const engine::Vec3& at);
    // Loads a scene of `text` (scene data, with the navigation, media and animal types), as a
    // level brings its animals in; the hero stays, and so does the mesh.
    void LoadObjects(const char* text);
    void PlaceHero(const engine::Vec3& at);
    // Steps frames until `done` holds or `seconds` pass, calling `everyFrame` after each frame.
    bool RunUntil(const std::function<bool()>& done, double seconds,
                  const std::function<void()>& everyFrame = {});
    void RunFor(double seconds);
    std::vector<std::string> Errors() const { return logSink.Texts(services::LogLevel::Error); }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
    engine::Engine engine;
    std::unique_ptr<physics::PhysicsWorld> physicsWorld;
    std::unique_ptr<navigation::NavWorld> navWorld;
    media::AnimatorControllerCache controllers;
    media::AnimatorSet animators{&controllers};
    media::ScopedAnimators scopedAnimators{animators};
    engine::ComponentRegistry registry;
    engine::GameObject* hero = nullptr;
    DamageCounter* damage = nullptr;
};

}  // namespace aitest
