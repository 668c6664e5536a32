// Loading the shipped ads configuration and parsing it into the ads manager, and the largest one a
// server could send.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/Json.h"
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

// The worst an ads configuration under the size limit can hold: an interstitial placeholder object
// of as many placements as fit, each with its network list, parsed and applied. At a quarter of the
// limit and at the limit: the same bytes a second at both is a cost linear in the size.
std::string ManyPlacements(std::size_t bytes) {
    const std::string head = R"({"AllEnabled":true,"AdIDs":{},"AdType":{"Interstitial":{"placeholder":{)";
    const std::string tail = "}}}}";
    std::string text = head;
    for (std::size_t i = 0;; ++i) {
        const std::string placement = (i == 0 ? "\"" : ",\"") +
                                      std::string(i % 2 ? "GamePlayFail" : "Placement") + std::to_string(i) +
                                      R"(":{"Network":["Admob","Unity"]})";
        if (text.size() + placement.size() + tail.size() > bytes) break;
        text += placement;
    }
    return text + tail;
}

void BM_ApplyAdsConfigurationOfManyPlacements(benchmark::State& state) {
    Fixture fixture;
    const std::string text = ManyPlacements(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        AdMediationServerController::Instance().populateMarloAdsParamsFromFile(text, *fixture.manager);
        benchmark::DoNotOptimize(fixture.manager->_marloAdType.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ApplyAdsConfigurationOfManyPlacements)
    ->Arg(services::JsonLimits{}.maxBytes / 4)
    ->Arg(services::JsonLimits{}.maxBytes)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
