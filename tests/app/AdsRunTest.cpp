// The pounce executable end to end for ads, against the dev backend with its shipped
// configuration: the SDK demo's requests, an AdMob interstitial behind its three-second overlay,
// a rewarded video that pays, and the alert when no network has a video.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "AppRunFixture.h"
#include "support/HeadlessRun.h"
#include "support/Process.h"

namespace {

using testing_support::ExpectInOrder;
using testing_support::ProcessResult;

// The logger puts its own name and the source class before each message, so these prefixes tie an
// expected line to its component. They must stay above kInterstitialLines, which is built from
// them during start-up in order of definition.
const std::string kAds = "MarloLogsManager: MarloAdsManager: ";
const std::string kAnalytics = "MarloLogsManager: MarloAnalyticsManager: MarloAnalytics EVENT: ";
const std::string kRewardedLine =
    "MarloSdkDemo: rewarded incentivized_result_complete Marlo_rewardedReceiveReward";

// An ad show Flurry was told about, with the game time it was told at.
struct AdEvent {
    std::string name;
    double time = 0.0;
};

// GoogleTest finds PrintTo through the argument's namespace, so it has to stay beside the type; a
// mismatch then reads "showAdmobInterstitial at 3" and not as raw bytes.
void PrintTo(const AdEvent& event, std::ostream* os) {
    *os << event.name << " at " << event.time;
}

MATCHER_P2(IsAdEvent, name, time, "") {
    return arg.name == name && std::abs(arg.time - time) < 0.05;
}

// One run of the executable: what it is given (overrides, script, length in seconds) and what it
// must and must not print or report.
struct RunCase {
    std::string name;
    std::vector<std::string> overrides;
    std::string script;
    double seconds;
    std::vector<std::string> lines;   // in this order on stdout
    std::vector<std::string> absent;  // nowhere on stdout
    // The complete list: a show missing here fails the run, and an empty list means that no ad
    // show may be reported.
    std::vector<testing::Matcher<AdEvent>> adEvents;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

// Writes one script line, for example "5.8 call SdkDemo MarloSdkDemo ShowInterstitial 0". The
// closing newline lets cases join several calls with +.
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

// Takes head by value, so the shared kInterstitialLines is copied and each case adds its own
// ending.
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

class AdsRunTest : public apptest::AppRunFixture, public testing::WithParamInterface<RunCase> {
  protected:
    // Flurry's events of ad shows, in order.
    std::vector<AdEvent> AdEvents() const {
        std::vector<AdEvent> events;
        for (const apptest::RecordedEvent& event : Events()) {
            // Both spellings are needed: AdMob's events start with "show", Unity's interstitial
            // event with "Show". Other Flurry events are left out, so the exact comparison covers
            // ad shows alone.
            const bool adShow = event.name.starts_with("show") || event.name.starts_with("Show");
            if (event.service == "Flurry" && adShow) events.push_back({event.name, event.time});
        }
        return events;
    }
};

TEST_P(AdsRunTest, LinesAndAdEventsOfTheRun) {
    const RunCase& c = GetParam();
    // The backend has to be up before the run, as the app works against its configuration.
    StartBackend();
    testing_support::HeadlessRun run = Headless(c.seconds, c.script);
    // Added after the fixture's own settings, which stay in the list; kFailAll uses this to make
    // the networks' loads fail.
    run.settings.insert(run.settings.end(), c.overrides.begin(), c.overrides.end());

    const ProcessResult result = Run(run);

    // Stops the test here, since the output of a failed run would only add misleading mismatches;
    // stderr is printed to show the cause.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.err, testing::Not(testing::HasSubstr("script line"))) << result.err;
    ExpectInOrder(result.out, c.lines);
    for (const std::string& piece : c.absent)
        EXPECT_THAT(result.out, testing::Not(testing::HasSubstr(piece)));
    EXPECT_THAT(AdEvents(), testing::ElementsAreArray(c.adEvents));
}

// The case name becomes the end of the test's name, as in
// AdsRun/AdsRunTest.LinesAndAdEventsOfTheRun/NoNetworkHasAVideo, so it must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AdsRun, AdsRunTest, testing::ValuesIn(RunCases()),
                         [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

}  // namespace
