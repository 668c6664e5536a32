#pragma once
// The world the SDK tests run in: captured log lines, a folder of shipped resources, the app's
// package identifier, a real HTTP client against a loopback server, simulated analytics services
// that record what they are told, simulated ad networks on a scheduler pumped with the frame clock,
// an Android activity with its alert boxes, a URL opener that records the links, and an engine
// whose first scene carries the SDK's "AdsManager" object or is built from a scene text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneData.h"
#include "platform/media/AudioListener.h"
#include "platform/media/MediaComponents.h"
#include "platform/services/Services.h"
#include "platform/ui/UiComponents.h"
#include "platform/vendors/AdScheduler.h"
#include "platform/vendors/AnalyticsRecorder.h"
#include "platform/vendors/SimulatedAdMob.h"
#include "platform/vendors/SimulatedAppLovin.h"
#include "platform/vendors/SimulatedEngineAnalytics.h"
#include "platform/vendors/SimulatedFlurry.h"
#include "platform/vendors/SimulatedIronSource.h"
#include "platform/vendors/SimulatedNetwork.h"
#include "platform/vendors/SimulatedUnityAds.h"
#include "platform/vendors/Vendors.h"
#include "sdk/SdkComponents.h"
#include "sdk/ads/AdMediationServerController.h"
#include "sdk/ads/MarloAdsManager.h"
#include "sdk/analytics/MarloAnalyticsManager.h"
#include "sdk/analytics/MarloAnalyticsServerController.h"
#include "sdk/support/MarloLogsManager.h"
#include "sdk/support/MarloNativeAlert.h"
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

// Counts raises of a populated event (the ads configuration's unless told) for as long as it lives.
class PopulatedEventCounter {
  public:
    explicit PopulatedEventCounter(
        engine::Event<>& event = AdMediationServerController::onPopulateMarloAdsParmsCallback)
        : event_(event), id_(event.Add([this] { ++count_; })) {}
    ~PopulatedEventCounter() { event_.Remove(id_); }
    PopulatedEventCounter(const PopulatedEventCounter&) = delete;
    PopulatedEventCounter& operator=(const PopulatedEventCounter&) = delete;
    int count() const { return count_; }

  private:
    engine::Event<>& event_;
    engine::Event<>::Id id_;
    int count_ = 0;
};

// What each simulated ad network does; the defaults load everything and reward every video.
struct AdBehaviours {
    vendors::NetworkBehaviour admob, unity, ironSource, appLovin;
};

class SdkTest : public testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr const char* kDocumentPath = "/AdsMediation/com.test.app.json";
    static constexpr const char* kAnalyticsDocumentPath = "/MarloAnalytics/com.test.app.json";
    using AnalyticsAuthoring = std::function<void(MarloAnalyticsManager&)>;

    SdkTest() {
        serviceSet.log = &logSink;
        serviceSet.settings = &settings;
        serviceSet.resources = &resources;
        serviceSet.app = &app;
        serviceSet.store = &store;
        serviceSet.http = &http;
        serviceSet.urlOpener = &urlOpener;
        ui::RegisterComponents(registry);
        media::RegisterComponents(registry);
        sdk::RegisterComponents(registry);
        engine.AddCompletionPump([this] { http.DeliverCompleted(); });
        // As the game does: the ad networks run on the frame clock, also while the game is paused.
        engine.AddCompletionPump([this] { adScheduler.Pump(engine.clock().unscaledTime); });
        UseAdBehaviours({});
        vendorSet.activity = &activity;
        vendorSet.alertBoxes = &alertBoxes;
        // What earlier tests of the run left in the process-wide state of the ads layer.
        MarloNativePopup::MarloNativeAlertAndroid::marloPopup.reset();
        media::AudioListener::pause = false;
        server.Start();
        // The downloader outlives every test; each test points it at its own server.
        AdMediationServerController& controller = AdMediationServerController::Instance();
        controller.baseURL = server.BaseUrl() + "/AdsMediation/";
        controller.packagesURL.clear();
        MarloAnalyticsServerController& analytics = MarloAnalyticsServerController::Instance();
        analytics.baseURL = server.BaseUrl() + "/MarloAnalytics/";
        analytics.packagesURL.clear();
    }

    // Rebuilds the four simulated ad SDKs with these behaviours. Only before the networks start:
    // the manager keeps references to the SDKs it started.
    void UseAdBehaviours(const AdBehaviours& behaviours) {
        admob = std::make_unique<vendors::SimulatedAdMob>(adScheduler, behaviours.admob, adDisplay);
        unityAds = std::make_unique<vendors::SimulatedUnityAds>(adScheduler, behaviours.unity, adDisplay);
        ironSource =
            std::make_unique<vendors::SimulatedIronSource>(adScheduler, behaviours.ironSource, adDisplay);
        appLovin = std::make_unique<vendors::SimulatedAppLovin>(
            adScheduler, behaviours.appLovin, adDisplay, &vendors::SimulatedAppLovin::SendToSceneObject);
        vendorSet.admob = admob.get();
        vendorSet.unityAds = unityAds.get();
        vendorSet.ironSource = ironSource.get();
        vendorSet.appLovin = appLovin.get();
    }

    // The text that ships with the app as "AdsData".
    void WriteShipped(const std::string& text) { std::ofstream(resourceDir.File("AdsData.json")) << text; }
    // The text that ships with the app as "AnalyticsData".
    void WriteShippedAnalytics(const std::string& text) {
        std::ofstream(resourceDir.File("AnalyticsData.json")) << text;
    }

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

    // Scene 0 holds "AdsManager" with the logger (switch on) and the analytics manager alone, its
    // fields authored by `author`; the ads manager stays out, so only analytics lines are logged.
    void UseAnalyticsScene(AnalyticsAuthoring author = {}) {
        engine.SetBuildList({{"Splash", [author](engine::Engine& e) {
                                  engine::GameObject& object = e.CreateGameObject("AdsManager");
                                  object.AddComponent<MarloLogsManager>()._DebugLog = true;
                                  MarloAnalyticsManager& manager =
                                      object.AddComponent<MarloAnalyticsManager>();
                                  if (author) author(manager);
                              }}});
    }

    // Scene 0 is built from a scene text, as the game's content folder would build it; anything of
    // the text that does not fit fails the test.
    void UseSceneText(std::string text) {
        std::vector<std::string> problems;
        auto scene = engine::SceneData::FromText(text, "Test.json", problems);
        ASSERT_TRUE(scene.has_value()) << testing::PrintToString(problems);
        ASSERT_THAT(problems, testing::IsEmpty());
        engine.SetBuildList({{"Splash", [this, scene = *scene](engine::Engine& e) {
                                  std::vector<std::string> found;
                                  scene.Instantiate(e, engine::SceneContext{registry, {}}, found);
                                  EXPECT_THAT(found, testing::IsEmpty());
                              }}});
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
        if (StepWhileInFlight(deadline)) engine.Step(kFrame);
    }

    // Runs frames, waiting for background transfers between them, while any is in flight; false,
    // failing the test, when one is still in flight at `deadline`.
    bool StepWhileInFlight(std::chrono::steady_clock::time_point deadline) {
        using namespace std::chrono_literals;
        while (http.InFlight() > 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "a transfer did not end";
                return false;
            }
            http.WaitForCompletion(100ms);
            engine.Step(kFrame);
        }
        return true;
    }

    // A manager (with the logger, switch on) made outside any scene load: it is awake and enabled,
    // but it has not had a frame, so it downloads nothing.
    MarloAdsManager& MakeManager() {
        engine::GameObject& object = engine.CreateGameObject("AdsManager");
        object.AddComponent<MarloLogsManager>()._DebugLog = true;
        return object.AddComponent<MarloAdsManager>();
    }

    // An analytics manager (with the logger, switch on) made outside any scene load: awake and
    // subscribed, but without a frame, so it downloads nothing and logs no launch.
    MarloAnalyticsManager& MakeAnalyticsManager() {
        engine::GameObject& object = engine.CreateGameObject("AdsManager");
        object.AddComponent<MarloLogsManager>()._DebugLog = true;
        return object.AddComponent<MarloAnalyticsManager>();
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
    services::RecordingUrlOpener urlOpener;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices{serviceSet};
    vendors::AnalyticsRecorder analyticsRecorder;
    vendors::SimulatedFlurry flurry{analyticsRecorder};
    vendors::SimulatedEngineAnalytics engineAnalytics{analyticsRecorder};
    // The ad networks outlive the engine, whose manager may still be listening to them.
    vendors::AdScheduler adScheduler;
    vendors::AdDisplay adDisplay;
    std::unique_ptr<vendors::SimulatedAdMob> admob;
    std::unique_ptr<vendors::SimulatedUnityAds> unityAds;
    std::unique_ptr<vendors::SimulatedIronSource> ironSource;
    std::unique_ptr<vendors::SimulatedAppLovin> appLovin;
    vendors::android::Activity activity{"com.test.app"};
    vendors::android::AlertBoxes alertBoxes;
    // Tests may point any member at a stand-in of their own; the wiring reads it on every use.
    vendors::VendorSet vendorSet{&flurry, &engineAnalytics};
    vendors::ScopedVendors scopedVendors{vendorSet};
    engine::ComponentRegistry registry;
    engine::Engine engine;
};

}  // namespace sdktest
