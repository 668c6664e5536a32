// The pounce executable end to end for ads, against the dev backend with its shipped
// configuration: the SDK demo's requests, an AdMob interstitial behind its three-second overlay,
// a rewarded video that pays, and the alert when no network has a video.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/Json.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using testing_support::ProcessResult;
using testing_support::SpawnedProcess;
using testing_support::TempDir;
using namespace std::chrono_literals;

const std::string kAds = "MarloLogsManager: MarloAdsManager: ";
const std::string kAnalytics = "MarloLogsManager: MarloAnalyticsManager: MarloAnalytics EVENT: ";
const std::string kRewardedLine =
    "MarloSdkDemo: rewarded incentivized_result_complete Marlo_rewardedReceiveReward";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The dev backend on a free port, serving the repository's backend folder; stopped at scope end.
class Backend {
  public:
    Backend() : process_({POUNCE_BACKEND_BINARY, "--port", "0"}) {
        const std::regex address(R"(^pounce-backend: listening on (http://127\.0\.0\.1:\d+/)\n)");
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        std::smatch match;
        std::string out;
        while (!std::regex_search(out = process_.OutputSoFar(), match, address)) {
            if (std::chrono::steady_clock::now() > deadline || process_.WaitFor(0ms)) {
                ADD_FAILURE() << "the backend did not announce its address: " << out;
                return;
            }
            std::this_thread::sleep_for(10ms);
        }
        url_ = match[1];
    }
    ~Backend() {
        process_.Signal(SIGTERM);
        process_.WaitFor(10s);
    }
    const std::string& Url() const { return url_; }  // empty when it did not start

  private:
    SpawnedProcess process_;
    std::string url_;
};

// Each piece appears in `text`, each after the end of the one before; other lines may come between.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& pieces) {
    std::size_t from = 0;
    for (const std::string& piece : pieces) {
        const std::size_t at = text.find(piece, from);
        if (at == std::string::npos) {
            ADD_FAILURE() << "missing (or out of order): " << piece << "\nin:\n" << text;
            return;
        }
        from = at + piece.size();
    }
}

// An ad show Flurry was told about, with the game time it was told at.
struct AdEvent {
    std::string name;
    double time = 0.0;
};

void PrintTo(const AdEvent& event, std::ostream* os) {
    *os << event.name << " at " << event.time;
}

MATCHER_P2(IsAdEvent, name, time, "") {
    return arg.name == name && std::abs(arg.time - time) < 0.05;
}

struct RunCase {
    std::string name;
    std::vector<std::string> overrides;
    std::string script;
    double seconds;
    std::vector<std::string> lines;   // in this order on stdout
    std::vector<std::string> absent;  // nowhere on stdout
    std::vector<testing::Matcher<AdEvent>> adEvents;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Call(double time, const std::string& operation, int argument) {
    std::ostringstream line;
    line << time << " call SdkDemo MarloSdkDemo " << operation << " " << argument << "\n";
    return line.str();
}

// GamePlayComplete (3) tries AdMob first and MainMenuPlay (0) AdMob, then Unity Ads. AdMob's
// interstitial is displayed when its overlay ends; until then it is still there to be shown, after
// that the next request at AdMob finds none and goes on to Unity Ads.
const std::vector<std::string> kInterstitialLines = {
    kAds + "ShowInterstitial(): PlaceholderName GamePlayComplete Found\n",
    kAds + "ShowInterstitial(): Adnetwork ADMOB Found\n",
    kAnalytics + "showAdmobInterstitial\n",
    kAds + "ShowInterstitial(): PlaceholderName MainMenuPlay Found\n",
    kAds + "ShowInterstitial(): Adnetwork ADMOB Found\n",
};

std::vector<std::string> Then(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

const std::vector<std::string> kFailAll = {"vendors.admob.load=fail", "vendors.unity.load=fail",
                                           "vendors.ironsource.load=fail", "vendors.applovin.load=fail"};

std::vector<RunCase> RunCases() {
    return {
        {"InterstitialStillWaitsJustBeforeThreeSeconds",
         {},
         Call(3.0, "ShowInterstitial", 3) + Call(5.8, "ShowInterstitial", 0),
         6.5,
         Then(kInterstitialLines, {kAnalytics + "showAdmobInterstitial\n"}),
         {kAds + "ShowInterstitial(): Adnetwork UNITY Found"},
         {IsAdEvent("showAdmobInterstitial", 3.0), IsAdEvent("showAdmobInterstitial", 5.8)}},
        {"InterstitialIsShownAtThreeSeconds",
         {},
         Call(3.0, "ShowInterstitial", 3) + Call(6.2, "ShowInterstitial", 0),
         6.5,
         Then(kInterstitialLines,
              {kAds + "ShowInterstitial(): Adnetwork UNITY Found\n", kAnalytics + "ShowUnityInterstitial\n"}),
         {},
         {IsAdEvent("showAdmobInterstitial", 3.0), IsAdEvent("ShowUnityInterstitial", 6.2)}},
        {"RewardedVideoPaysTheDemo",
         {},
         Call(3.0, "ShowRewardedVideo", 13),
         6.0,
         {kAds + "ShowRewardedVideo(): PlaceholderName MainMenuRewarded Found\n",
          kAds + "ShowRewardedVideo(): Adnetwork ADMOB Found\n", kAnalytics + "showAdmobRewardedAds\n",
          kAds + "HandleRewardedAdOpening event received\n",
          kAds + "HandleRewardedAdRewarded event received for 10 coins\n", kRewardedLine + "\n",
          "MarloSdkDemo: coins 50\n", kAds + "HandleRewardedAdClosed event received\n"},
         {"NativeAlert: "},
         {IsAdEvent("showAdmobRewardedAds", 3.0)}},
        {"NoNetworkHasAVideo",
         kFailAll,
         Call(3.0, "ShowRewardedVideo", 13),
         6.0,
         {kAds + "ShowRewardedVideo(): PlaceholderName MainMenuRewarded Found\n",
          kAds + "ShowRewardedVideo(): Adnetwork ADMOB Found\n",
          kAds + "ShowRewardedVideo(): Adnetwork UNITY Found\n", kAds + "Unity Rewarded Ad not available\n",
          kAds + "ShowRewardedVideo(): Adnetwork IRONSOURCE Found\n",
          kAds + "Iron Spurce Rewarded Not available. Requesting again....\n",
          kAds + "ShowRewardedVideo(): Adnetwork APPLOVIN Found\n",
          kAds + "AppLovin Rewarded Not available. Requesting again....\n",
          "NativeAlert: Rewarded video not available, Try again later.\n"},
         {"MarloSdkDemo: rewarded", "MarloSdkDemo: coins"},
         {}},
    };
}

class AdsRunTest : public testing::Test, public testing::WithParamInterface<RunCase> {
  protected:
    ProcessResult Run(const std::string& backendUrl, const RunCase& c) {
        std::ofstream(dir_.File("script.txt")) << c.script;
        std::ostringstream seconds;
        seconds << c.seconds;
        std::vector<std::string> argv = {
            POUNCE_BINARY, "--headless",
            "--seconds",   seconds.str(),
            "--script",    dir_.File("script.txt"),
            "--set",       "store.path=" + dir_.File("progress.db"),
            "--set",       "analytics.events_file=" + EventsFile(),
            "--set",       "ads.base_url=" + backendUrl + "AdsMediation/",
            "--set",       "analytics.base_url=" + backendUrl + "MarloAnalytics/",
            "--set",       "crosspromo.base_url=" + backendUrl + "CrossPromotion/"};
        for (const std::string& override : c.overrides) {
            argv.push_back("--set");
            argv.push_back(override);
        }
        return testing_support::RunProcess(argv);
    }

    std::string EventsFile() const { return dir_.File("events.jsonl"); }

    // Flurry's events of ad shows, in order.
    std::vector<AdEvent> AdEvents() const {
        std::vector<AdEvent> events;
        for (const std::string& line : testing_support::Lines(ReadFile(EventsFile()))) {
            const auto record = services::JsonValue::Parse(line);
            if (!record || !record->Has("service") || !record->Has("event") || !record->Has("time")) {
                ADD_FAILURE() << "not an event record: " << line;
                continue;
            }
            const std::string name = record->Find("event")->Text();
            const bool adShow = name.starts_with("show") || name.starts_with("Show");
            if (record->Find("service")->Text() != "Flurry" || !adShow) continue;
            events.push_back({name, record->Find("time")->AsNumber().value_or(-1.0)});
        }
        return events;
    }

    TempDir dir_;
};

TEST_P(AdsRunTest, LinesAndAdEventsOfTheRun) {
    const RunCase& c = GetParam();
    Backend backend;
    ASSERT_FALSE(backend.Url().empty());

    const ProcessResult result = Run(backend.Url(), c);

    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.err, testing::Not(testing::HasSubstr("script line"))) << result.err;
    ExpectInOrder(result.out, c.lines);
    for (const std::string& piece : c.absent)
        EXPECT_THAT(result.out, testing::Not(testing::HasSubstr(piece)));
    EXPECT_THAT(AdEvents(), testing::ElementsAreArray(c.adEvents));
}

INSTANTIATE_TEST_SUITE_P(AdsRun, AdsRunTest, testing::ValuesIn(RunCases()),
                         [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

}  // namespace
