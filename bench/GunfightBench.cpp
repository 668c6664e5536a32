// One frame of a gunfight: 30 enemies' guns turning toward the hero and firing at the level's
// rate (1.5 shots a second each, 40 m/s bullets), the hero walking a circle on its capsule under
// held keys and firing its rifle, every bullet in flight casting its stretch each physics step.
// Frames are 1/60 s over 0.02 s physics steps, on a floor with the enemies' boxes around. The
// frame counts its heap allocations: copying a bullet from its template allocates, so a frame
// that fires allocates; the hero's locomotion alone does not.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneData.h"
#include "platform/input/Controls.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/kits/character/ThirdPersonController.h"
#include "platform/kits/weapons/DamageManager.h"
#include "platform/kits/weapons/Gun.h"
#include "platform/kits/weapons/PlayerController.h"
#include "platform/kits/weapons/ShooterAI.h"
#include "platform/kits/weapons/WeaponController.h"
#include "platform/kits/weapons/WeaponsComponents.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace {

constexpr int kEnemies = 30;
constexpr double kFrame = 1.0 / 60.0;

constexpr const char* kTemplate = R"({"objects": [
    {"name": "bullet_normal 1", "active": false, "tag": "Bullet",
     "components": [{"type": "Bullet"}, {"type": "SphereCollider", "fields": {"radius": 0.05, "isTrigger": true}}]}]})";

engine::GameObject& BoxAt(engine::Engine& engine, const std::string& name, const engine::Vec3& at,
                          const engine::Vec3& size) {
    engine::GameObject& object = engine.CreateGameObject(name);
    object.transform().localPosition = at;
    object.AddComponent<physics::BoxCollider>().size = size;
    return object;
}

// The range: `enemies` gun controllers in rings 20 to 44 m around the hero; the hero walks a
// circle (forward held while the camera turns) and holds fire when `heroFires`.
void RunGunfight(benchmark::State& state, int enemies, bool heroFires) {
    services::CaptureLogSink log;
    services::ServiceSet serviceSet{.log = &log};
    services::ScopedServices scopedServices(serviceSet);
    input::InputState input;
    input::InputState* previousInput = input::Input::Use(&input);
    engine::ComponentRegistry registry;
    physics::RegisterComponents(registry);
    kits::weapons::RegisterComponents(registry);
    {
        engine::Engine engine;
        physics::PhysicsWorld world{engine};
        std::vector<std::string> problems;
        engine::SceneData::FromText(kTemplate, "Gunfight.json", problems)
            ->Instantiate(engine, engine::SceneContext{registry, "/nonexistent"}, problems);
        engine::GameObject* bullet = engine.FindIncludingInactive("bullet_normal 1");
        BoxAt(engine, "Floor", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f});
        engine::GameObject& cameraObject = engine.CreateGameObject("Main Camera");
        cameraObject.transform().localPosition = {0.0f, 3.0f, -6.0f};
        cameraObject.AddComponent<render::Camera>();

        engine::GameObject& hero = engine.CreateGameObject("Hero");
        hero.SetTag("Player");
        hero.transform().localPosition = {0.0f, 0.9f, 0.0f};
        auto& capsule = hero.AddComponent<physics::CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        hero.AddComponent<physics::Rigidbody>().mass = 80.0f;
        hero.AddComponent<kits::character::ThirdPersonController>();
        engine::GameObject& guns = engine.CreateGameObject("Guns");
        guns.transform().SetParent(&hero.transform(), false);
        guns.transform().localPosition = {0.0f, 0.5f, 0.5f};
        guns.AddComponent<kits::weapons::DamageManager>().hitPoints = 1 << 30;
        auto& weapons = guns.AddComponent<kits::weapons::WeaponController>();
        auto& rifle = guns.AddComponent<kits::weapons::Gun>();
        rifle.bulletTemplate = bullet;
        rifle.infiniteAmmo = true;
        weapons.weapons = {&rifle};
        guns.AddComponent<kits::weapons::PlayerController>().lockMouse = false;

        for (int i = 0; i < enemies; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(enemies);
            const float distance = 20.0f + static_cast<float>(i % 4) * 8.0f;
            engine::GameObject& enemy =
                BoxAt(engine, "Enemy " + std::to_string(i),
                      {distance * std::sin(angle), 1.0f, distance * std::cos(angle)}, {1.0f, 2.0f, 1.0f});
            enemy.SetTag("Enemy");
            enemy.AddComponent<kits::weapons::DamageManager>().hitPoints = 1 << 30;
            engine::GameObject& gunObject = engine.CreateGameObject("Gun Controller");
            gunObject.transform().SetParent(&enemy.transform(), false);
            gunObject.transform().localPosition = {0.0f, 0.3f, 0.0f};
            auto& gun = gunObject.AddComponent<kits::weapons::Gun>();
            gun.bulletTemplate = bullet;
            gun.infiniteAmmo = true;
            gun.fireRate = 1.5f;
            gun.spread = 2.5f;
            gun.bulletSpeed = 40.0f;
            gun.damage = 1;
            gun.seed = i + 1;
            gunObject.AddComponent<kits::weapons::ShooterAI>();
        }
        input.SetKey(input::Key::W, true);
        input.SetMouseButton(input::kLeftButton, heroFires);
        const auto frame = [&] {
            const double t = engine.clock().time;
            cameraObject.transform().SetLocalEulerAngles({10.0f, static_cast<float>(t * 30.0), 0.0f});
            input.BeginFrame();
            input::Controls::Update(input);
            engine.Step(kFrame);
        };
        // Until the fight is in full swing: every gun turned and bullets in the air everywhere.
        for (int i = 0; i < 300; ++i)
            frame();
        bench::AllocationCounter allocations;
        for (auto _ : state) {
            frame();
            allocations.FrameEnded();
        }
        allocations.Report(state);
        int live = 0;
        for (const auto& object : engine.activeScene()->objects())
            live += object->name() == "bullet_normal 1(Clone)" ? 1 : 0;
        state.counters["bullets_in_flight"] = live;
    }
    input::Input::Use(previousInput);
}

void BM_GunfightFrame30EnemiesAndTheHero(benchmark::State& state) {
    RunGunfight(state, kEnemies, true);
}
BENCHMARK(BM_GunfightFrame30EnemiesAndTheHero)->Unit(benchmark::kMicrosecond);

// The hero alone, walking and not firing: its locomotion's share, which allocates nothing.
void BM_HeroWalkingFrame(benchmark::State& state) {
    RunGunfight(state, 0, false);
}
BENCHMARK(BM_HeroWalkingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
