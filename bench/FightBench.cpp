// A whole fight in one frame: 30 enemies on the enemy model, each thinking as an enemy animal
// (patrolling, looking for the hero with ray casts, chasing and biting on its agent) with its
// legacy clips and animator playing, and firing the gun it carries through its ShooterAI; the
// hero walking a circle among them under held keys, firing its rifle; every bullet in flight
// casting its stretch each physics step. A 60 m level of crates with its navigation mesh; frames
// of 1/60 s over 0.02 s physics steps, with the frame's heap allocations counted.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Arena.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kits/ai/EnemyAnimal.h"
#include "platform/kits/weapons/DamageManager.h"

namespace {

constexpr int kEnemies = 30;

void BM_FightFrame30ArmedEnemiesAndTheHero(benchmark::State& state) {
    bench::Arena arena;
    std::mt19937 random(0xf16e7);
    const auto between = [&random](float low, float high) {
        return low + (high - low) * static_cast<float>(random()) / static_cast<float>(std::mt19937::max());
    };
    arena.Box("Floor", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f});
    for (int i = 0; i < 25; ++i) {
        const engine::Vec3 size(between(1.0f, 4.0f), between(0.8f, 2.5f), between(1.0f, 4.0f));
        // Crates away from the middle, where the hero walks its circle.
        const float x = between(6.0f, 25.0f) * (i % 2 == 0 ? 1.0f : -1.0f);
        arena.Box("Crate", {x, size.y / 2, between(-25.0f, 25.0f)}, size);
    }
    if (!arena.BuildNavMesh()) {
        state.SkipWithError("no navigation mesh");
        return;
    }
    arena.WalkingHero(true);
    std::vector<ai::EnemyAnimal*> enemies;
    for (int i = 0; i < kEnemies; ++i) {
        const engine::Vec3 home(between(-25.0f, 25.0f), 0.0f, between(-25.0f, 25.0f));
        std::vector<engine::Vec3> waypoints;
        if (i % 2 == 0) {
            for (int w = 0; w < 3; ++w)
                waypoints.push_back(home + engine::Vec3(between(-6.0f, 6.0f), 0.0f, between(-6.0f, 6.0f)));
        }
        ai::EnemyAnimal& enemy = arena.EnemyAnimal("Enemy " + std::to_string(i), home, waypoints, true);
        enemy.gameObject().AddComponent<kits::weapons::DamageManager>().hitPoints = 1 << 30;
        arena.EnemyGun(enemy.gameObject(), {0.3f, 1.1f, 0.4f}, i + 1);
        enemy.gameObject().SetActive(true);
        enemies.push_back(&enemy);
    }
    for (int i = 0; i < 600; ++i)
        arena.Frame();
    int64_t hunting = 0;
    int64_t bitesBefore = 0;
    for (const ai::EnemyAnimal* enemy : enemies)
        bitesBefore += enemy->bites();
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        arena.Frame();
        for (const ai::EnemyAnimal* enemy : enemies)
            hunting += enemy->state() == ai::EnemyState::Chase || enemy->state() == ai::EnemyState::Attack;
        allocations.FrameEnded();
    }
    allocations.Report(state);
    int64_t bites = -bitesBefore;
    for (const ai::EnemyAnimal* enemy : enemies)
        bites += enemy->bites();
    int live = 0;
    for (const auto& object : arena.engine().activeScene()->objects())
        live += object->name() == "bullet_normal 1(Clone)" && object->activeSelf() ? 1 : 0;
    state.counters["hunting"] =
        benchmark::Counter(static_cast<double>(hunting), benchmark::Counter::kAvgIterations);
    state.counters["bites_per_frame"] =
        benchmark::Counter(static_cast<double>(bites), benchmark::Counter::kAvgIterations);
    state.counters["bullets_in_flight"] = live;
}
BENCHMARK(BM_FightFrame30ArmedEnemiesAndTheHero)->Unit(benchmark::kMicrosecond);

}  // namespace
