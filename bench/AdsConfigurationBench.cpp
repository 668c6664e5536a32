// Loading the shipped ads configuration and parsing it into the ads manager.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "sdk/ads/AdMediationServerController.h"
#include "sdk/ads/MarloAdsManager.h"
#include "sdk/ads/MarloConstants.h"

namespace {

struct Fixture {
    Fixture() : resources(std::string(POUNCE_CONTENT_DIR) + "/resources"), scope(set) {
        engine.SetBuildList({{"Bench", [](engine::Engine& e) { e.CreateGameObject("AdsManager"); }}});
        engine.LoadScene(0);
        engine.Step(0.0);
        // Added after the first frame's start pass, so the manager never starts a download.
        manager = &engine.Find("AdsManager")->AddComponent<MarloAdsManager>();
        // Disabled, it is not subscribed to the populated event: only parsing and applying count.
        manager->SetEnabled(false);
    }
    services::CaptureLogSink log;
    services::Settings settings;
    services::FolderResources resources;
    services::ServiceSet set{&log, &settings, &resources};
    services::ScopedServices scope;
    engine::Engine engine;
    MarloAdsManager* manager = nullptr;
};

void BM_ParseShippedAdsConfiguration(benchmark::State& state) {
    Fixture fixture;
    const std::string text = *fixture.resources.LoadText(MarloConstants::FILE_PATH_ADSDATA);
    for (auto _ : state) {
        AdMediationServerController::Instance().populateMarloAdsParamsFromFile(text, *fixture.manager);
        benchmark::DoNotOptimize(fixture.manager->_marloAdType.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseShippedAdsConfiguration)->Unit(benchmark::kMicrosecond);

void BM_LoadAndParseShippedAdsConfiguration(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        fixture.manager->ReadJsonAdsDataFromFile();
        benchmark::DoNotOptimize(fixture.manager->_marloAdType.get());
    }
}
BENCHMARK(BM_LoadAndParseShippedAdsConfiguration)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
