// One physics step of the level's third-person camera in a shipped level: the follow step with
// its eight obstacle rays through the near plane's corners at two positions, against the village
// level's ground, houses and props, the hero standing on its start point.
#include <benchmark/benchmark.h>

#include "LevelRun.h"
#include "game/camera/TPCamera.h"

namespace {

constexpr int kVillage = 1;

void BM_CameraFollowStepInALevel(benchmark::State& state) {
    bench::LevelRun run(kVillage);
    if (!run.PlayUntilGameplay()) {
        state.SkipWithError("the level's gameplay never began");
        return;
    }
    for (int frame = 0; frame < 60; ++frame)
        run.Frame();
    game::TPCamera* camera = game::TPCamera::instance();
    if (camera == nullptr) {
        state.SkipWithError("the level has no third-person camera");
        return;
    }
    for (auto _ : state)
        camera->FixedUpdate();
}
BENCHMARK(BM_CameraFollowStepInALevel)->Unit(benchmark::kMicrosecond);

}  // namespace
