// A diagnostic line of the SDK with the debug switch off, as the shipped game runs: the shared
// logger exists and prints nothing. Each iteration is one call; its allocations are counted as
// the frame's.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "sdk/support/MarloLogsManager.h"

namespace {

struct SwitchedOffLogger {
    SwitchedOffLogger() : scope(set) {
        engine.CreateGameObject("Logs").AddComponent<MarloLogsManager>()._DebugLog = false;
    }
    services::CaptureLogSink log;
    services::Settings settings;
    services::ServiceSet set{&log, &settings};
    services::ScopedServices scope;
    engine::Engine engine;
    const std::string placeholder = "LevelCompleteInterstitial";
};

// What the callers wrote before the pieces form: the whole line is built, then dropped.
void BM_DebugLogOffConcatenated(benchmark::State& state) {
    SwitchedOffLogger fixture;
    const engine::Object& source = *MarloLogsManager::instance();
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        MarloLogsManager::DebugLog(source, "ShowInterstitial(): PlaceholderName " + fixture.placeholder +
                                               " Not Found Write in Json Server File or in Code");
        allocations.FrameEnded();
    }
    allocations.Report(state);
}
BENCHMARK(BM_DebugLogOffConcatenated);

void BM_DebugLogOffPieces(benchmark::State& state) {
    SwitchedOffLogger fixture;
    const engine::Object& source = *MarloLogsManager::instance();
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        MarloLogsManager::DebugLog(source, "ShowInterstitial(): PlaceholderName ", fixture.placeholder,
                                   " Not Found Write in Json Server File or in Code");
        allocations.FrameEnded();
    }
    allocations.Report(state);
}
BENCHMARK(BM_DebugLogOffPieces);

}  // namespace
