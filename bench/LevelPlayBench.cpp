// Whole levels of the shipped game played by the autoplay player, headless, as the game runs them:
// the level scene with its physics, navigation, animation, camera and GUI pass, from the moment
// the intro hands over to the gameplay until the result panel opens. It reports the frames of a
// 60 Hz game simulated per second of the game's own frames (run it on one core: taskset -c 0), and
// the heap allocations of those frames, and of the fight frames among them: those that begin with
// an enemy chasing or biting the hero, which should allocate nothing (the label says when they
// do). The player program's reading of the world between frames is left out of both: it is not
// the game. So is the gameplay's first second, in which the level builds its navigation mesh: a
// load, not a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "LevelRun.h"
#include "platform/kits/ai/EnemyAnimal.h"

namespace {

constexpr int kMaxFrames = 60 * 900;
constexpr int kLoadFrames = 60;

bool Hunting(const std::vector<engine::Ref<ai::EnemyAnimal>>& enemies) {
    for (const auto& enemy : enemies) {
        const ai::EnemyAnimal* animal = enemy.Get();
        if (animal != nullptr &&
            (animal->state() == ai::EnemyState::Chase || animal->state() == ai::EnemyState::Attack))
            return true;
    }
    return false;
}

void BM_LevelPlayedByAutoplay(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double simulated = 0.0;
    double seconds = 0.0;
    int64_t frames = 0;
    bool won = true;
    uint64_t gameAllocations = 0;
    int64_t fightFrames = 0;
    uint64_t fightAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<bench::LevelRun>(level);
        if (!run->PlayUntilGameplay()) {
            state.SkipWithError("the level's gameplay never began");
            return;
        }
        std::vector<engine::Ref<ai::EnemyAnimal>> enemies;
        for (ai::EnemyAnimal* enemy : run->engine.FindObjectsOfType<ai::EnemyAnimal>(true))
            enemies.emplace_back(enemy);
        state.ResumeTiming();
        int frame = 0;
        for (; frame < kMaxFrames && !run->autoplay.done(); ++frame) {
            const bool fight = Hunting(enemies);
            const uint64_t before = bench::AllocationCounter::ThreadCount();
            const auto start = std::chrono::steady_clock::now();
            run->Frame();
            if (frame >= kLoadFrames) {
                seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                const uint64_t made = bench::AllocationCounter::ThreadCount() - before;
                gameAllocations += made;
                ++frames;
                if (fight) {
                    ++fightFrames;
                    fightAllocations += made;
                }
            }
            run->autoplay.Act();
        }
        simulated += frame * bench::LevelRun::kFrame;
        won = won && run->autoplay.succeeded();
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    // Without the SDK's objects (the level scene alone) the heal offer's video never comes, so a
    // hard level may be lost here that the game wins: the frames are measured either way.
    state.counters["won"] = won ? 1.0 : 0.0;
    state.counters["frames_per_second"] = static_cast<double>(frames) / seconds;
    state.counters["game_seconds"] = simulated / static_cast<double>(state.iterations());
    state.counters["game_allocs_per_frame"] =
        static_cast<double>(gameAllocations) / static_cast<double>(frames);
    state.counters["fight_frames"] = static_cast<double>(fightFrames);
    state.counters["fight_allocs_per_frame"] =
        fightFrames > 0 ? static_cast<double>(fightAllocations) / static_cast<double>(fightFrames) : 0.0;
    if (fightAllocations > 0) state.SetLabel("fight frames allocate");
}
BENCHMARK(BM_LevelPlayedByAutoplay)->DenseRange(0, 7)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
