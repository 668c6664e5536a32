#pragma once
// The world the SDK tests run in: captured log lines, a folder of shipped resources, the app's
// package identifier, a real HTTP client against a loopback server, and an engine whose first
// scene carries the SDK's "AdsManager" object.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/services/Services.h"
#include "sdk/ads/AdMediationServerController.h"
#include "sdk/ads/MarloAdsManager.h"
#include "sdk/support/MarloLogsManager.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace services {
inline void PrintTo(const CaptureLogSink::Line& line, std::ostream* os) {
    *os << (line.level == LogLevel::Error ? "error: " : "info: ") << '"' << line.text << '"';
}
}  // namespace services

namespace sdktest {

using Line = services::CaptureLogSink::Line;
using services::LogLevel;

inline Line Info(std::string text) {
    return {LogLevel::Info, std::move(text)};
}
inline Line Error(std::string text) {
    return {LogLevel::Error, std::move(text)};
}

// Counts raises of the populated event for as long as it lives.
class PopulatedEventCounter {
  public:
    PopulatedEventCounter()
        : id_(AdMediationServerController::onPopulateMarloAdsParmsCallback.Add([this] { ++count_; })) {}
    ~PopulatedEventCounter() { AdMediationServerController::onPopulateMarloAdsParmsCallback.Remove(id_); }
    PopulatedEventCounter(const PopulatedEventCounter&) = delete;
    PopulatedEventCounter& operator=(const PopulatedEventCounter&) = delete;
    int count() const { return count_; }

  private:
    engine::Event<>::Id id_;
    int count_ = 0;
};

class SdkTest : public testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr const char* kDocumentPath = "/AdsMediation/com.test.app.json";

    SdkTest() {
        serviceSet.log = &logSink;
        serviceSet.settings = &settings;
        serviceSet.resources = &resources;
        serviceSet.app = &app;
        serviceSet.store = &store;
        serviceSet.http = &http;
        engine.AddCompletionPump([this] { http.DeliverCompleted(); });
        server.Start();
        // The downloader outlives every test; each test points it at its own server.
        AdMediationServerController& controller = AdMediationServerController::Instance();
        controller.baseURL = server.BaseUrl() + "/AdsMediation/";
        controller.packagesURL.clear();
    }

    // The text that ships with the app as "AdsData".
    void WriteShipped(const std::string& text) { std::ofstream(resourceDir.File("AdsData.json")) << text; }

    // Scene 0 holds "AdsManager" with the logger (switch on) and the ads manager; scene 1, when
    // given, is built by `second`.
    void UseScenes(std::function<void(engine::Engine&)> second = {}) {
        std::vector<engine::SceneEntry> scenes{{"Splash", [](engine::Engine& e) {
                                                    engine::GameObject& object =
                                                        e.CreateGameObject("AdsManager");
                                                    object.AddComponent<MarloLogsManager>()._DebugLog = true;
                                                    object.AddComponent<MarloAdsManager>();
                                                }}};
        if (second) scenes.push_back({"Menu", std::move(second)});
        engine.SetBuildList(std::move(scenes));
    }

    // Loads scene 0 and runs frames until the download started on the first frame has been handled.
    void BootAndDownload() {
        if (engine.buildList().empty()) UseScenes();
        engine.LoadScene(0);
        StepUntilTransfersHandled();
    }

    // Runs frames, waiting for background transfers between them, until none is in flight; then one
    // more frame, in which a routine waiting for a delivered request resumes.
    void StepUntilTransfersHandled() {
        using namespace std::chrono_literals;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        engine.Step(kFrame);
        while (http.InFlight() > 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "a transfer did not end";
                return;
            }
            http.WaitForCompletion(100ms);
            engine.Step(kFrame);
        }
        engine.Step(kFrame);
    }

    // A manager (with the logger, switch on) made outside any scene load: it is awake and enabled,
    // but it has not had a frame, so it downloads nothing.
    MarloAdsManager& MakeManager() {
        engine::GameObject& object = engine.CreateGameObject("AdsManager");
        object.AddComponent<MarloLogsManager>()._DebugLog = true;
        return object.AddComponent<MarloAdsManager>();
    }

    std::vector<Line> TakeLines() {
        auto lines = logSink.Lines();
        logSink.Clear();
        return lines;
    }

    services::CaptureLogSink logSink;
    services::Settings settings;
    testing_support::TempDir resourceDir;
    services::FolderResources resources{resourceDir.Path()};
    services::AppInfo app{"com.test.app"};
    services::MemoryKeyValueStore store;
    // The server goes after the client, which closes its kept-alive connections first.
    testing_support::LoopbackServer server;
    services::CurlHttpClient http;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices{serviceSet};
    engine::Engine engine;
};

}  // namespace sdktest
