// The network adapters of the ads manager: each network's show with nothing ready, its reward
// event and the lines of its other events, as the simulated SDKs raise them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/media/AudioListener.h"
#include "sdk/ads/AdsManagerTestFixture.h"
#include "sdk/ads/MarloAdsManager.h"

namespace {

using adstest::Ads;
using adstest::AdsError;
using adstest::Interstitial;
using adstest::kInterstitialFound;
using adstest::kRewardedAlert;
using adstest::kRewardedFound;
using adstest::Rewarded;
using adstest::Section;
using sdktest::Line;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using Ending = vendors::NetworkBehaviour::Ending;

// A configuration whose interstitial and rewarded placements both have `networks`.
std::string Both(const std::string& networks) {
    // The argument goes into both lists as it stands, so it has to bring its own JSON quotes and
    // commas: "\"Unity\", \"Facebook\"" gives two networks in that order under each placement.
    return R"({"Interstitial": )" + Section("GamePlayComplete", networks) + R"(, "Rewarded": )" +
           Section("MainMenuRewarded", networks) + "}";
}

// ---------------------------------------------------------------------------------------------
// A network with nothing ready: its line, and whether it asks its SDK for an ad there and then

enum class Loads {
    AdmobInterstitial,
    AdmobRewarded,
    UnityVideo,
    UnityRewarded,
    ISInterstitial,
    ISRewarded,
    AppLovinInterstitial,
    AppLovinRewarded
};

// One row per network and placement. The name becomes the last part of the test's name, so it must
// be unique in the table and hold only letters, digits and underscores, or GoogleTest rejects the
// suite.
struct NotReadyCase {
    std::string name;
    bool rewarded;
    std::string network;
    std::vector<Line> lines;  // after the placement's line
    // Tells Count which simulated SDK's load counter the row is about.
    Loads counter;
    // How far that counter moves during the show call alone: 0 when the adapter just gives up, 1
    // when it asks its SDK for another ad.
    int newLoads;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would print the raw bytes of the row.
void PrintTo(const NotReadyCase& c, std::ostream* os) {
    *os << c.name;
}

// The log text alone does not tell whether a load was asked for: "Requesting again" stands in rows
// with newLoads 0 and in rows with 1. The counter decides, which is why both are kept per row.
const NotReadyCase kNotReadyCases[] = {
    {"AdmobInterstitial",
     false,
     "Admob",
     {Interstitial("Adnetwork ADMOB Found")},
     Loads::AdmobInterstitial,
     0},
    {"AdmobRewarded", true, "Admob", {Rewarded("Adnetwork ADMOB Found")}, Loads::AdmobRewarded, 0},
    {"UnityInterstitial",
     false,
     "Unity",
     {Interstitial("Adnetwork UNITY Found"), Ads("Unity Ad not available")},
     Loads::UnityVideo,
     0},
    {"UnityRewarded",
     true,
     "Unity",
     {Rewarded("Adnetwork UNITY Found"), Ads("Unity Rewarded Ad not available")},
     Loads::UnityRewarded,
     0},
    {"IronSourceInterstitial",
     false,
     "IronSource",
     {Interstitial("Adnetwork IRONSOURCE Found"),
      Ads("Iron source Interstitial Ad Not Ready. Requesting again ...")},
     Loads::ISInterstitial,
     1},
    {"IronSourceRewarded",
     true,
     "IronSource",
     {Rewarded("Adnetwork IRONSOURCE Found"),
      Ads("Iron Spurce Rewarded Not available. Requesting again....")},
     Loads::ISRewarded,
     0},
    {"AppLovinInterstitial",
     false,
     "Applovin",
     {Interstitial("Adnetwork APPLOVIN Found"),
      Ads("AppLovin Interstitial Ad Not Ready. Requesting again ...")},
     Loads::AppLovinInterstitial,
     1},
    {"AppLovinRewarded",
     true,
     "Applovin",
     {Rewarded("Adnetwork APPLOVIN Found"), Ads("AppLovin Rewarded Not available. Requesting again....")},
     Loads::AppLovinRewarded,
     1},
};

class NotReadyTest : public adstest::AdsManagerTest, public testing::WithParamInterface<NotReadyCase> {
  protected:
    // Maps a row's counter to the SDK that holds it. Unity counts its loads by placement id, so
    // its two cases differ by the string passed, while the other networks have one counter per
    // kind of ad.
    int Count(Loads counter) const {
        switch (counter) {
            case Loads::AdmobInterstitial:
                return admob->interstitialLoads();
            case Loads::AdmobRewarded:
                return admob->rewardedLoads();
            case Loads::UnityVideo:
                return unityAds->loadCount("video");
            case Loads::UnityRewarded:
                return unityAds->loadCount("rewardedVideo");
            case Loads::ISInterstitial:
                return ironSource->interstitialLoads();
            case Loads::ISRewarded:
                return ironSource->rewardedLoads();
            case Loads::AppLovinInterstitial:
                return appLovin->interstitialLoads();
            case Loads::AppLovinRewarded:
                return appLovin->rewardedLoads();
        }
        // Reached only by a value outside the enum. The switch has no default, so a compiler that
        // warns about unhandled enumerators can point out a new one that was not added here.
        return 0;
    }
};

// Failed loads are not retried by themselves; only IronSource's interstitial and AppLovin's
// shows ask for a new ad when they have none. The walk goes on with the next network.
TEST_P(NotReadyTest, WritesItsLineAsksForAnAdOnlyWhereItShouldAndTheWalkGoesOn) {
    const NotReadyCase& c = GetParam();
    vendors::NetworkBehaviour failing;
    // With loads switched off in all four simulated networks, none of them has an ad when the show
    // comes.
    failing.loads = false;
    UseAdBehaviours({failing, failing, failing, failing});
    // The second network gives the walk somewhere to go after the first has declined. It adds no
    // line of its own to the expected ones.
    Configure(Both("\"" + c.network + "\", \"Facebook\""));
    engine.RunFor(5.0);
    // Read after the five simulated seconds, so a load begun during set-up or that wait is part of
    // the baseline and is not charged to the show.
    const int before = Count(c.counter);

    if (c.rewarded) {
        manager.ShowRewardedVideo(PlaceholderName::MainMenuRewarded, Recorder("caller"));
    } else {
        manager.ShowInterstitial(PlaceholderName::GamePlayComplete);
    }

    // The expected log is built in the order of the walk: the placement's line, the network's
    // lines, then for rewarded the closing alert. IronSource rewarded thus gives four lines,
    // AdMob's interstitial only two.
    std::vector<Line> expected{c.rewarded ? kRewardedFound : kInterstitialFound};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    // A rewarded request that no network could serve ends with an alert for the player's side; an
    // interstitial in the same position ends without a further line.
    if (c.rewarded) expected.push_back(kRewardedAlert);
    EXPECT_THAT(TakeLines(), ElementsAreArray(expected));
    // Compared before time moves on, so only loads asked for inside the show call itself count.
    EXPECT_EQ(Count(c.counter), before + c.newLoads);
    // Gives a display or reward that was merely delayed the time to turn up before both are
    // checked to be empty.
    engine.RunFor(3.0);
    EXPECT_THAT(adDisplay.shown, IsEmpty());
    EXPECT_THAT(rewards, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(AdNetworks, NotReadyTest, testing::ValuesIn(kNotReadyCases),
                         [](const testing::TestParamInfo<NotReadyCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Unity Ads: the finished result, per placement

struct UnityFinishCase {
    std::string name;
    bool rewarded;
    Ending ending;
    // Only the ending of the line; the test puts "Unity Ads: OnUnityAdsDidFinish() " in front of
    // it.
    std::string finishLine;
    bool rewards;
    bool soundBack;  // the global audio pause switched off
};

void PrintTo(const UnityFinishCase& c, std::ostream* os) {
    *os << c.name;
}

// Sound and reward are separate columns because they follow different conditions: a finished video
// brings the sound back for both placements, but only the rewarded one pays. Skipped and failed
// videos do neither.
const UnityFinishCase kUnityFinishCases[] = {
    {"RewardedVideoFinished", true, Ending::Reward, "rewardedVideoFinished", true, true},
    {"RewardedVideoSkipped", true, Ending::Skip, "rewardedVideoSkipped", false, false},
    {"RewardedVideoFailed", true, Ending::Close, "rewardedVideoFailed", false, false},
    {"VideoFinished", false, Ending::Reward, "videoFinished", false, true},
    {"VideoSkipped", false, Ending::Skip, "videoSkipped", false, false},
};

class UnityFinishTest : public adstest::AdsManagerTest,
                        public testing::WithParamInterface<UnityFinishCase> {};

TEST_P(UnityFinishTest, TheResultDecidesSoundAndReward) {
    const UnityFinishCase& c = GetParam();
    vendors::NetworkBehaviour unity;
    unity.ending = c.ending;
    // The list goes by position: AdMob, Unity, IronSource, AppLovin. Empty braces leave a network
    // at its default behaviour.
    UseAdBehaviours({{}, unity, {}, {}});
    Configure(Both(R"("Unity")"));
    // Starts as true so that both outcomes can be seen: a finished video must turn it off and a
    // skipped one must leave it. It is a static member, so the test sets it itself and does not
    // count on its earlier value.
    media::AudioListener::pause = true;

    if (c.rewarded) {
        manager.ShowRewardedVideo(PlaceholderName::MainMenuRewarded, Recorder("caller"));
    } else {
        // A callback of an earlier rewarded request is stored; a finished interstitial must not use it.
        manager.tmpOnRewardedComplete = Recorder("caller");
        // Takes no callback, unlike the rewarded call, so the stored one above is the only one
        // that a wrong reward could reach.
        manager.ShowInterstitial(PlaceholderName::GamePlayComplete);
    }
    // Long enough for the reload at one second and for the end of the video after it; a shorter
    // run would miss the finish line.
    engine.RunFor(2.5);

    const std::string placement = c.rewarded ? "rewardedVideo" : "video";
    EXPECT_THAT(
        TakeLines(),
        ElementsAre(c.rewarded ? kRewardedFound : kInterstitialFound,
                    c.rewarded ? Rewarded("Adnetwork UNITY Found") : Interstitial("Adnetwork UNITY Found"),
                    Ads("Unity ads: OnUnityAdsReady " + placement),  // the reload at one second
                    Ads("Unity Ads: OnUnityAdsDidFinish() " + c.finishLine)));
    // The whole list is compared, so a callback run twice fails just as one that is missing.
    EXPECT_EQ(rewards, c.rewards ? std::vector<std::string>{Reward("caller")} : std::vector<std::string>{});
    EXPECT_EQ(media::AudioListener::pause, !c.soundBack);
    // The interstitial is Unity's default placement, shown without naming it.
    EXPECT_EQ(unityAds->defaultShows(), c.rewarded ? 0 : 1);
    // The SDK records the placement it resolved, so the interstitial's unnamed show still appears
    // here as "video", while defaultShows tells that no name was given.
    EXPECT_EQ(unityAds->showRequests(), std::vector<std::string>{placement});
}

INSTANTIATE_TEST_SUITE_P(AdNetworks, UnityFinishTest, testing::ValuesIn(kUnityFinishCases),
                         [](const testing::TestParamInfo<UnityFinishCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// The rewarded video of AdMob, IronSource and AppLovin, from the request to the close

using RewardCycleTest = adstest::AdsManagerTest;

// The order of the lines is part of the check: the replacement ad is loaded while the first is
// still showing, and the reward comes before the close.
TEST_F(RewardCycleTest, AdMobRewardsOnItsEarnedEventAndItsCloseAsksForNothingMore) {
    Configure(Both(R"("Admob")"));
    media::AudioListener::pause = true;
    manager.ShowRewardedVideo(PlaceholderName::MainMenuRewarded, Recorder("caller"));
    engine.RunFor(4.0);

    EXPECT_THAT(TakeLines(), ElementsAre(kRewardedFound, Rewarded("Adnetwork ADMOB Found"),
                                         Ads("HandleRewardedAdOpening event received"),
                                         Ads("HandleRewardedAdLoaded event received"),  // the reload's new ad
                                         Ads("HandleRewardedAdRewarded event received for 10 coins"),
                                         Ads("HandleRewardedAdClosed event received")));
    EXPECT_EQ(rewards, std::vector<std::string>{Reward("caller")});
    EXPECT_FALSE(media::AudioListener::pause);
    // One ad before the show and one from the reload, both made with the same unit id.
    EXPECT_EQ(admob->rewardedUnits(), std::vector<std::string>(2, "admob-rewarded"));
    // A close that asked for another ad would make this 3.
    EXPECT_EQ(admob->rewardedLoads(), 2);
}

TEST_F(RewardCycleTest, AdMobWritesItsLoadAndShowFailures) {
    vendors::NetworkBehaviour failing;
    failing.loads = false;
    failing.failMessage = "Request Error: No ad to show";
    UseAdBehaviours({failing, {}, {}, {}});
    Configure(Both(R"("Admob")"));

    // Configure forgot the lines of the first load; a second one's are looked at.
    manager.RequestAdmobRewardedVideo();
    // The failure is reported by the simulated SDK as time runs, not inside the request call.
    engine.RunFor(1.0);
    EXPECT_THAT(LinesOf("Handle"),
                ElementsAre(Ads("HandleRewardedAdFailedToLoad event received with message: "
                                "Request Error: No ad to show")));

    // Calls the ad object directly and so passes by the manager's own readiness check, which is
    // how the SDK gets to raise its failed-to-show event. The message is the SDK's own, not the
    // failMessage set for loads.
    manager.AM_rewardedAd->Show();
    EXPECT_THAT(
        TakeLines(),
        ElementsAre(Ads("HandleRewardedAdFailedToShow event received with message: Ad is not ready")));
    // The same situation through the manager: it sees that no ad is ready, returns false and never
    // reaches the SDK's Show, so no event line follows.
    EXPECT_FALSE(manager.showAdmobRewardedAds());
    EXPECT_THAT(TakeLines(), IsEmpty());
}

// Availability drops when the ad is shown and returns once another is ready. The completed event
// between the two pays the reward and brings the sound back.
TEST_F(RewardCycleTest, IronSourceRewardsOnItsRewardedEvent) {
    Configure(Both(R"("IronSource")"));
    media::AudioListener::pause = true;
    manager.ShowRewardedVideo(PlaceholderName::MainMenuRewarded, Recorder("caller"));
    engine.RunFor(3.0);

    EXPECT_THAT(TakeLines(), ElementsAre(kRewardedFound, Rewarded("Adnetwork IRONSOURCE Found"),
                                         Ads("Iron Source Rewarded Availability Status Changed: False"),
                                         Ads("Iron Source Rewarded Complete"),
                                         Ads("Iron Source Rewarded Availability Status Changed: True")));
    EXPECT_EQ(rewards, std::vector<std::string>{Reward("caller")});
    EXPECT_FALSE(media::AudioListener::pause);
}

// Four of the texts hold "REWARD", the display, the reload and the hiding among them, yet the
// callback must run once, for the approved text only.
TEST_F(RewardCycleTest, AppLovinRewardsOnItsApprovedRewardText) {
    Configure(Both(R"("Applovin")"));
    media::AudioListener::pause = true;
    manager.ShowRewardedVideo(PlaceholderName::MainMenuRewarded, Recorder("caller"));
    engine.RunFor(3.0);

    // Every text holding "REWARD" writes "1", the approved reward also "2" and its fields.
    EXPECT_THAT(
        TakeLines(),
        ElementsAre(kRewardedFound, Rewarded("Adnetwork APPLOVIN Found"),
                    Ads("onAppLovinEventReceived: DISPLAYEDREWARDED"), Ads("1"),
                    Ads("onAppLovinEventReceived: LOADEDREWARDED"), Ads("1"),  // the reload at one second
                    Ads("onAppLovinEventReceived: REWARDAPPROVEDINFO|10|coins"), Ads("1"), Ads("2"),
                    Ads("onAppLovinEventReceivedREWARDAPPROVEDINFO|10|coins currency: coins Amount: 10"),
                    Ads("onAppLovinEventReceived: HIDDENREWARDED"), Ads("1")));
    EXPECT_EQ(rewards, std::vector<std::string>{Reward("caller")});
    EXPECT_FALSE(media::AudioListener::pause);
}

// ---------------------------------------------------------------------------------------------
// AppLovin's event texts, as its SDK sends them to the "AdsManager" object

struct AppLovinTextCase {
    std::string text;
    std::vector<Line> after;  // the lines after "onAppLovinEventReceived: <text>"
    bool rewards;
};

// This suite has no name generator, since the texts hold characters such as "|" that a test name
// may not have. The cases are therefore numbered, and this output is what identifies one.
void PrintTo(const AppLovinTextCase& c, std::ostream* os) {
    *os << c.text;
}

// The error line shared by the approved texts whose fields cannot be used; the text is repeated in
// it unchanged.
std::string WithoutAmount(const std::string& text) {
    return "onAppLovinEventReceived: reward without amount and currency: " + text;
}

// Fields are separated by "|": the second is the amount, the third the currency, and further ones
// are ignored, so "2.5|gems|extra" gives gems and 2.5. A missing, empty or non-numeric amount, or
// a missing currency, still writes "1" and "2" but then the error instead of a reward.
const AppLovinTextCase kAppLovinTexts[] = {
    {"LOADEDINTER", {}, false},
    {"LOADINTERFAILED", {}, false},
    {"REWARD", {Ads("1")}, false},
    {"REWARDREJECTED", {Ads("1")}, false},
    {"REWARDAPPROVEDINFO|10|coins",
     {Ads("1"), Ads("2"),
      Ads("onAppLovinEventReceivedREWARDAPPROVEDINFO|10|coins currency: coins Amount: 10")},
     true},
    {"REWARDAPPROVEDINFO|2.5|gems|extra",
     {Ads("1"), Ads("2"),
      Ads("onAppLovinEventReceivedREWARDAPPROVEDINFO|2.5|gems|extra currency: gems Amount: 2.5")},
     true},
    // The amount is printed as the number read, not as the text came.
    {"REWARDAPPROVEDINFO|10.50|coins",
     {Ads("1"), Ads("2"),
      Ads("onAppLovinEventReceivedREWARDAPPROVEDINFO|10.50|coins currency: coins Amount: 10.5")},
     true},
    {"REWARDAPPROVEDINFO", {Ads("1"), Ads("2"), AdsError(WithoutAmount("REWARDAPPROVEDINFO"))}, false},
    {"REWARDAPPROVEDINFO|10", {Ads("1"), Ads("2"), AdsError(WithoutAmount("REWARDAPPROVEDINFO|10"))}, false},
    {"REWARDAPPROVEDINFO|ten|coins",
     {Ads("1"), Ads("2"), AdsError(WithoutAmount("REWARDAPPROVEDINFO|ten|coins"))},
     false},
    {"REWARDAPPROVEDINFO||coins",
     {Ads("1"), Ads("2"), AdsError(WithoutAmount("REWARDAPPROVEDINFO||coins"))},
     false},
};

class AppLovinTextTest : public adstest::AdsManagerTest,
                         public testing::WithParamInterface<AppLovinTextCase> {};

TEST_P(AppLovinTextTest, LinesAndReward) {
    const AppLovinTextCase& c = GetParam();
    Configure(Both(R"("Applovin")"));
    // No show precedes the text here, so the callback that a show would have stored is put in
    // place by hand.
    manager.tmpOnRewardedComplete = Recorder("caller");
    media::AudioListener::pause = true;

    // The text is handled within this call; no simulated time has to pass before the lines are
    // read.
    vendors::SimulatedAppLovin::SendToSceneObject("AdsManager", c.text);

    std::vector<Line> expected{Ads("onAppLovinEventReceived: " + c.text)};
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_THAT(TakeLines(), ElementsAreArray(expected));
    EXPECT_EQ(rewards, c.rewards ? std::vector<std::string>{Reward("caller")} : std::vector<std::string>{});
    // Sound follows the reward: an approved text with unusable fields leaves the pause on, just
    // like a rejected one.
    EXPECT_EQ(media::AudioListener::pause, !c.rewards);
}

INSTANTIATE_TEST_SUITE_P(AdNetworks, AppLovinTextTest, testing::ValuesIn(kAppLovinTexts));

// ---------------------------------------------------------------------------------------------
// IronSource's interstitial events, and the cross-promotion interstitial's load

using NetworkEventsTest = adstest::AdsManagerTest;

TEST_F(NetworkEventsTest, IronSourceWritesAFailedInterstitialLoadAndNoRewardedAvailability) {
    vendors::NetworkBehaviour failing;
    failing.loads = false;
    failing.failMessage = "No Fill";
    UseAdBehaviours({{}, {}, failing, {}});
    Configure(Both(R"("IronSource")"));
    manager.RequestISInterstitial();
    engine.RunFor(1.0);
    // The filter "Iron" would also match the rewarded availability lines, so a list of exactly one
    // element proves that none was written.
    EXPECT_THAT(LinesOf("Iron"),
                ElementsAre(Ads("Iron Source Interstitial Ad Load Failed With Error: No Fill")));
}

// What a network's SDK reports (its ad server's messages among it) reaches the log with its control
// characters escaped, so a message cannot forge a line of its own.
TEST_F(NetworkEventsTest, NetworkTextsAreWrittenWithTheirControlCharactersEscaped) {
    vendors::NetworkBehaviour failing;
    failing.loads = false;
    // Holds an escape character and a line feed. Written out raw, the line feed would start what
    // looks like a separate log line.
    failing.failMessage = "No Fill\x1b[2J\nMarloLogsManager: forged";
    UseAdBehaviours({failing, {}, failing, {}});
    Configure(Both(R"("IronSource")"));
    // The doubled backslashes stand for single ones in the log: each control character becomes a
    // backslash, an x and two hex digits, so the line feed turns into \x0a.
    const std::string shown = "No Fill\\x1b[2J\\x0aMarloLogsManager: forged";

    // Called directly, so AdMob's message can be examined although the configuration lists only
    // IronSource.
    manager.RequestAdmobRewardedVideo();
    engine.RunFor(1.0);
    EXPECT_THAT(LinesOf("HandleRewardedAdFailedToLoad"),
                ElementsAre(Ads("HandleRewardedAdFailedToLoad event received with message: " + shown)));
    manager.RequestISInterstitial();
    engine.RunFor(1.0);
    EXPECT_THAT(LinesOf("Iron"),
                ElementsAre(Ads("Iron Source Interstitial Ad Load Failed With Error: " + shown)));

    manager.tmpOnRewardedComplete = Recorder("caller");
    // The control characters sit in the currency field, so they must come out escaped twice: in
    // the echoed text and again in the parsed currency. The trailing carriage return is kept as
    // part of the currency, not trimmed.
    vendors::SimulatedAppLovin::SendToSceneObject("AdsManager", "REWARDAPPROVEDINFO|10|co\x07ins\r");
    EXPECT_THAT(
        TakeLines(),
        ElementsAre(Ads("onAppLovinEventReceived: REWARDAPPROVEDINFO|10|co\\x07ins\\x0d"), Ads("1"), Ads("2"),
                    Ads("onAppLovinEventReceivedREWARDAPPROVEDINFO|10|co\\x07ins\\x0d "
                        "currency: co\\x07ins\\x0d Amount: 10")));
}

TEST_F(NetworkEventsTest, TheCrossPromotionInterstitialsLoadIsWritten) {
    Configure(Both(R"("MarloAds")"));
    LoadedCrossPromo();
    // An exact one-element match, so a second load report for the same interstitial would fail
    // too.
    EXPECT_THAT(LinesOf("_onAdLoaded"), ElementsAre(Ads("_onAdLoaded: Interstitial")));
}

}  // namespace
