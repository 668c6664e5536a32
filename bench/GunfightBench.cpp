// One frame of a gunfight: 30 enemies' guns turning toward the hero and firing at the level's
// rate (1.5 shots a second each, 40 m/s bullets), the hero walking a circle on its capsule under
// held keys and firing its rifle, every bullet in flight casting its stretch each physics step.
// Frames are 1/60 s over 0.02 s physics steps, on a floor with the enemies' boxes around. The
// frame counts its heap allocations: the guns fire bullets their pool keeps, made ready as the
// guns start, so a frame of the fight allocates nothing, as the hero's locomotion alone does not.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "AllocationCounter.h"
#include "Arena.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kits/weapons/DamageManager.h"

namespace {

constexpr int kEnemies = 30;

// The range: `enemies` gun holders in rings 20 to 44 m around the hero, which walks its circle
// and holds fire when `heroFires`.
void RunGunfight(benchmark::State& state, int enemies, bool heroFires) {
    bench::Arena arena;
    arena.Box("Floor", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f});
    arena.WalkingHero(heroFires);
    for (int i = 0; i < enemies; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(enemies);
        const float distance = 20.0f + static_cast<float>(i % 4) * 8.0f;
        engine::GameObject& enemy =
            arena.Box("Enemy " + std::to_string(i),
                      {distance * std::sin(angle), 1.0f, distance * std::cos(angle)}, {1.0f, 2.0f, 1.0f});
        enemy.SetTag("Enemy");
        enemy.AddComponent<kits::weapons::DamageManager>().hitPoints = 1 << 30;
        arena.EnemyGun(enemy, {0.0f, 0.3f, 0.0f}, i + 1);
    }
    // Until the fight is in full swing: every gun turned, bullets in the air everywhere, and
    // Bullet's pair and contact arrays grown to the fight's most.
    for (int i = 0; i < 1800; ++i)
        arena.Frame();
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        arena.Frame();
        allocations.FrameEnded();
    }
    allocations.Report(state);
    int live = 0;
    for (const auto& object : arena.engine().activeScene()->objects())
        live += object->name() == "bullet_normal 1(Clone)" && object->activeSelf() ? 1 : 0;
    state.counters["bullets_in_flight"] = live;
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
