// A steady frame of the game's first scene, headless, with the SDK's objects loaded and wired as
// the game wires them: services, simulated vendors, and an HTTP client whose servers refuse to
// connect, so the SDK settles on the configurations that ship with the game.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/pounce/ContentCaches.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "platform/media/MediaComponents.h"
#include "platform/services/Services.h"
#include "platform/ui/UiComponents.h"
#include "platform/vendors/SimulatedVendors.h"
#include "sdk/SdkComponents.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Port 1 is privileged and unused on a development machine: every connection is refused at once.
constexpr const char* kRefusingServer = "http://127.0.0.1:1/";

// The game's lines are not what is measured; writing them to a terminal would be.
class DiscardLogSink final : public services::LogSink {
  public:
    void Write(services::LogLevel, std::string_view) override {}
};

struct Game {
    Game() {
        settings.LoadFile(std::string(POUNCE_CONTENT_DIR) + "/settings.cfg");
        for (const char* key : {"ads.base_url", "analytics.base_url", "crosspromo.base_url"})
            settings.Set(key, kRefusingServer);
        ui::RegisterComponents(registry);
        media::RegisterComponents(registry);
        sdk::RegisterComponents(registry);
        std::vector<std::string> problems;
        engine.SetBuildList(
            engine::ContentFolder(POUNCE_CONTENT_DIR, registry, &settings).BuildList(problems));
        engine.AddCompletionPump([this] { http.DeliverCompleted(); });
        engine.AddCompletionPump([this] { vendors.adScheduler().Pump(engine.clock().unscaledTime); });
        engine.LoadScene(0);
    }

    // Runs frames as the headless game does, each after the transfers in flight have ended, then
    // enough more for the ads to load and every start-up timer to have fired.
    void Settle() {
        for (int frame = 0; frame < 600; ++frame) {
            while (http.InFlight() > 0)
                if (http.WaitForCompletion(std::chrono::milliseconds(100))) http.DeliverCompleted();
            engine.Step(kFrame);
        }
    }

    DiscardLogSink log;
    services::Settings settings;
    services::FolderResources resources{std::string(POUNCE_CONTENT_DIR) + "/resources"};
    services::AppInfo app{"com.marlogames.pounce"};
    services::MemoryKeyValueStore store;
    services::CurlHttpClient http;
    services::RecordingUrlOpener urls;
    services::ServiceSet serviceSet{&log, &settings, &resources, &app, &store, &http, &urls};
    services::ScopedServices scopedServices{serviceSet};

    vendors::SimulatedVendors vendors{settings, app};
    pounce::ContentCaches caches{POUNCE_CONTENT_DIR, nullptr};

    engine::ComponentRegistry registry;
    engine::Engine engine;
};

void BM_SteadyFrameOfTheFirstScene(benchmark::State& state) {
    Game game;
    game.Settle();
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        game.engine.Step(kFrame);
        allocations.FrameEnded();
    }
    allocations.Report(state);
}
BENCHMARK(BM_SteadyFrameOfTheFirstScene)->Unit(benchmark::kMicrosecond);

}  // namespace
