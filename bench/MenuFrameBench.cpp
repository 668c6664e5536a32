// A steady frame of the shipped menu scene, headless, on the skin screen: the controller applies
// its sliders, the coin counter, the canvas mode and the skin buttons every frame, reading the
// store each time.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "AllocationCounter.h"
#include "app/pounce/ContentCaches.h"
#include "game/flow/FlowComponents.h"
#include "game/flow/MenuScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "platform/media/MediaComponents.h"
#include "platform/media/TrackingMixer.h"
#include "platform/render/RenderComponents.h"
#include "platform/services/Services.h"
#include "platform/ui/UiComponents.h"
#include "sdk/SdkComponents.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Drops every line, so that logging adds no output or stored text to the timed frames.
class DiscardLogSink final : public services::LogSink {
  public:
    void Write(services::LogLevel, std::string_view) override {}
};

struct Menu {
    Menu() {
        ui::RegisterComponents(registry);
        media::RegisterComponents(registry);
        render::RegisterComponents(registry);
        sdk::RegisterComponents(registry);
        game::RegisterFlowComponents(registry);
        std::vector<std::string> problems;
        engine.SetBuildList(
            engine::ContentFolder(POUNCE_CONTENT_DIR, registry, &settings).BuildList(problems));
        // Fed with unscaled time, so the mixer's clock does not follow the game's time scale.
        engine.AddCompletionPump([this] { mixer.Advance(engine.clock().unscaledDeltaTime); });
        engine.LoadScene("Menu");
        engine.Step(kFrame);
        // Looked up only after a first step. A missing controller is passed over here; the
        // benchmark checks for it again before timing.
        if (MenuScript* controller = engine.FindObjectOfType<MenuScript>())
            controller->GoToGorillaSelection();
        // 120 frames of 1/60 s let two simulated seconds pass on the skin screen before anything
        // is measured.
        for (int frame = 0; frame < 120; ++frame)
            engine.Step(kFrame);
    }

    DiscardLogSink log;
    services::Settings settings;
    services::AppInfo app{"com.marlogames.pounce"};
    services::MemoryKeyValueStore store;
    services::RecordingUrlOpener urls;
    // Holds pointers to the members above, so they must be declared first and outlive it.
    services::ServiceSet serviceSet{
        .log = &log, .settings = &settings, .app = &app, .store = &store, .urlOpener = &urls};
    services::ScopedServices scopedServices{serviceSet};
    media::TrackingMixer mixer;
    pounce::ContentCaches caches{POUNCE_CONTENT_DIR, &mixer};
    engine::ComponentRegistry registry;
    // Declared last and so destroyed first, while the registry, mixer, caches and services it was
    // set up with still exist.
    engine::Engine engine;
};

void BM_SteadyFrameOfTheMenu(benchmark::State& state) {
    Menu menu;
    // Without the controller the loop would time some other frame and report it as the menu's, so
    // the case ends with an error instead.
    if (menu.engine.FindObjectOfType<MenuScript>() == nullptr) {
        state.SkipWithError("the menu scene did not load");
        return;
    }
    // Made once the menu has settled, leaving the allocations of loading and of the first frames
    // before it.
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        menu.engine.Step(kFrame);
        allocations.FrameEnded();
    }
    allocations.Report(state);
}
BENCHMARK(BM_SteadyFrameOfTheMenu)->Unit(benchmark::kMicrosecond);

}  // namespace
