// Whole levels of the shipped game played by the autoplay player, headless, as the game runs them:
// the level scene with its physics, navigation, animation, camera and GUI pass, from the moment
// the intro hands over to the gameplay until the result panel opens. It reports the frames of a
// 60 Hz game simulated per second of this thread's time (run it on one core: taskset -c 0), and
// the heap allocations of the game's own frames (the player program's reading of the world is
// left out of the count: it is not the game).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AllocationCounter.h"
#include "app/pounce/AllComponents.h"
#include "app/pounce/Autoplay.h"
#include "app/pounce/ContentCaches.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "platform/input/Controls.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/media/TrackingMixer.h"
#include "platform/navigation/NavWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Services.h"
#include "platform/ui/GuiPass.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLevelScene = 2;
constexpr int kMaxFrames = 60 * 900;

class DiscardLogSink final : public services::LogSink {
  public:
    void Write(services::LogLevel, std::string_view) override {}
};

struct LevelRun {
    explicit LevelRun(int level) : level_(level) {
        pounce::RegisterAllComponents(registry);
        store.SetInt("LevelNum", level);
        store.SetInt("Unlocked_Levels", level);
        std::vector<std::string> problems;
        engine.SetBuildList(
            engine::ContentFolder(POUNCE_CONTENT_DIR, registry, &settings).BuildList(problems));
        engine.SetSceneContext(engine::ContentFolder(POUNCE_CONTENT_DIR, registry, &settings).Context());
        engine.AddCompletionPump([this] { mixer.Advance(engine.clock().unscaledDeltaTime); });
        gui::GuiPass::Attach(engine);
        previousInput = input::Input::Use(&input);
        engine.LoadScene(kLevelScene);
    }
    ~LevelRun() { input::Input::Use(previousInput); }

    // One frame as the frame driver runs it: the controls from the input state, the step, then the
    // player's answer between frames.
    void Frame() {
        input.BeginFrame();
        input::Controls::Update(input);
        engine.Step(kFrame);
    }
    bool Playing() const { return engine.Find("GamePlayObjects") != nullptr; }

    int level_;
    DiscardLogSink log;
    services::Settings settings;
    services::AppInfo app{"com.marlogames.pounce"};
    services::MemoryKeyValueStore store;
    services::RecordingUrlOpener urls;
    services::ServiceSet serviceSet{
        .log = &log, .settings = &settings, .app = &app, .store = &store, .urlOpener = &urls};
    services::ScopedServices scopedServices{serviceSet};
    media::TrackingMixer mixer;
    pounce::ContentCaches caches{POUNCE_CONTENT_DIR, &mixer};
    engine::ComponentRegistry registry;
    input::InputState input;
    input::InputState* previousInput = nullptr;
    engine::Engine engine;
    navigation::NavWorld navigation{engine};
    physics::PhysicsWorld physics{engine};
    pounce::Autoplay autoplay{engine, input, pounce::AutoplayOptions{.level = level_}};
};

void BM_LevelPlayedByAutoplay(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double simulated = 0.0;
    double seconds = 0.0;
    int64_t frames = 0;
    bool won = true;
    uint64_t gameAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<LevelRun>(level);
        for (int frame = 0; frame < kMaxFrames && !run->Playing(); ++frame)
            run->Frame();
        if (!run->Playing()) {
            state.SkipWithError("the level's gameplay never began");
            return;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        int frame = 0;
        for (; frame < kMaxFrames && !run->autoplay.done(); ++frame) {
            const uint64_t before = bench::AllocationCounter::ThreadCount();
            run->Frame();
            gameAllocations += bench::AllocationCounter::ThreadCount() - before;
            run->autoplay.Act();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += frame;
        simulated += frame * kFrame;
        won = won && run->autoplay.succeeded();
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    if (!won) state.SkipWithError("the autoplay player did not win the level");
    state.counters["frames_per_second"] = static_cast<double>(frames) / seconds;
    state.counters["game_seconds"] = simulated / static_cast<double>(state.iterations());
    state.counters["game_allocs_per_frame"] =
        static_cast<double>(gameAllocations) / static_cast<double>(frames);
}
BENCHMARK(BM_LevelPlayedByAutoplay)->DenseRange(0, 7)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
