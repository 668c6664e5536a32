// The cost of one physics step: 100 awake boxes resting on a floor; 20 bodies bouncing over a
// level of 1,000 static boxes; and of 100 ray casts across that level. The step cases also count
// their heap allocations, which a steady step should not make.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

constexpr double kStep = 0.02;

struct Scene {
    engine::Engine engine;
    physics::PhysicsWorld world{engine};
    std::vector<physics::Rigidbody*> bodies;

    physics::BoxCollider& Box(const engine::Vec3& position, const engine::Vec3& size) {
        auto& box = engine.CreateGameObject("Box").AddComponent<physics::BoxCollider>();
        box.transform().localPosition = position;
        box.size = size;
        return box;
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            world.Step(kStep);
    }
};

// 1,000 static boxes of several sizes over a 200 m square, as a level's walls, crates and rocks.
void BuildLevel(Scene& scene) {
    scene.Box({0.0f, -0.5f, 0.0f}, {220.0f, 1.0f, 220.0f});
    for (int i = 1; i < 1000; ++i) {
        const float x = static_cast<float>((i * 37) % 100) * 2.0f - 100.0f;
        const float z = static_cast<float>((i * 53) % 100) * 2.0f - 100.0f;
        const float height = 1.0f + static_cast<float>(i % 7);
        scene.Box({x, height * 0.5f, z}, {1.0f + static_cast<float>(i % 3) * 0.5f, height, 1.5f});
    }
}

void BM_PhysicsStep100AwakeBoxes(benchmark::State& state) {
    Scene scene;
    scene.Box({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    for (int i = 0; i < 100; ++i) {
        auto& box = scene.Box(
            {static_cast<float>(i % 10) * 1.5f - 7.0f, 0.5f, static_cast<float>(i / 10) * 1.5f - 7.0f},
            engine::Vec3(1.0f));
        scene.bodies.push_back(&box.gameObject().AddComponent<physics::Rigidbody>());
    }
    scene.Steps(50);
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        // Resting boxes would fall asleep; kept awake, each step solves all 100 contacts.
        for (physics::Rigidbody* body : scene.bodies)
            body->WakeUp();
        scene.world.Step(kStep);
        allocations.FrameEnded();
    }
    allocations.Report(state);
}
BENCHMARK(BM_PhysicsStep100AwakeBoxes)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep1000StaticAnd20Moving(benchmark::State& state) {
    Scene scene;
    BuildLevel(scene);
    for (int i = 0; i < 20; ++i) {
        auto& ball = scene.engine.CreateGameObject("Ball").AddComponent<physics::SphereCollider>();
        ball.transform().localPosition = {static_cast<float>(i) * 9.0f - 90.0f, 12.0f,
                                          static_cast<float>(i % 5) * 7.0f};
        auto& body = ball.gameObject().AddComponent<physics::Rigidbody>();
        body.SetVelocity({-3.0f, 0.0f, -2.0f});
        scene.bodies.push_back(&body);
    }
    // Every few seconds the balls are thrown up again, back and forth, so they keep moving over
    // the level without leaving it.
    int step = 0;
    const auto stepOnce = [&] {
        if (++step % 150 == 0) {
            const float back = (step / 150) % 2 == 0 ? 1.0f : -1.0f;
            for (physics::Rigidbody* body : scene.bodies)
                body->SetVelocity({3.0f * back, 8.0f, 2.0f * back});
        }
        scene.world.Step(kStep);
    };
    // Bullet's pair and contact arrays grow to the level's busiest moment once, then stay.
    for (int i = 0; i < 3000; ++i)
        stepOnce();
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        stepOnce();
        allocations.FrameEnded();
    }
    allocations.Report(state);
}
BENCHMARK(BM_PhysicsStep1000StaticAnd20Moving)->Unit(benchmark::kMicrosecond);

void BM_100RaycastsAcross1000StaticBoxes(benchmark::State& state) {
    Scene scene;
    BuildLevel(scene);
    scene.Steps(1);
    std::vector<std::pair<engine::Vec3, engine::Vec3>> rays;
    for (int i = 0; i < 100; ++i) {
        const float x = static_cast<float>((i * 29) % 100) * 2.0f - 100.0f;
        const float z = static_cast<float>((i * 71) % 100) * 2.0f - 100.0f;
        // Level lines of sight at chest height, and some looking down at the ground.
        const engine::Vec3 direction = i % 4 == 0 ? engine::Vec3(0.3f, -1.0f, 0.2f)
                                                  : engine::Vec3(static_cast<float>(i % 7) - 3.0f, 0.0f,
                                                                 static_cast<float>(i % 5) - 2.0f + 0.5f);
        rays.push_back({{x, 1.5f, z}, direction});
    }
    int hits = 0;
    for (auto _ : state) {
        for (const auto& [origin, direction] : rays)
            hits += scene.world.Raycast(origin, direction, 50.0f).has_value() ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits_per_100"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_100RaycastsAcross1000StaticBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace
