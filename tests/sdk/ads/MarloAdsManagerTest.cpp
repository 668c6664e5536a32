// The ads manager's core: the networks' start on the populated event, the gate, the placement
// walk with its lines and its alert, the rewarded callback, the reloads after a successful show,
// AdMob's test ids and its loading overlay on the game clock.
#include "sdk/ads/MarloAdsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sdk/ads/AdsManagerTestFixture.h"
#include "sdk/support/MarloNativeAlert.h"

namespace {

using adstest::Ads;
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
using Shown = vendors::AdDisplay::Shown;

// Which ads went up, leaving out when each closes: the networks' own tests check that.
std::vector<Shown> Untimed(std::vector<Shown> shown) {
    // The vector is a copy, so the display's own record keeps its times. With closesAt at zero, an
    // entry equals an expected one written with just network and kind.
    for (Shown& ad : shown)
        ad.closesAt = 0.0;
    return shown;
}

// These four are the sample ids AdMob publishes for testing. The tests compare them character by
// character with what the SDK received, so the manager's own copies must match exactly.
constexpr const char* kTestAppId = "ca-app-pub-3940256099942544~3347511713";
constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";

// The order is part of the expectation: the walk cases where nothing is ready list their lines in
// this same sequence.
const std::string kEveryNetwork = R"("Admob", "Unity", "IronSource", "Applovin")";

// Makes a network whose loads all fail. It takes effect only if handed to UseAdBehaviours before
// the networks start, as their first loads are asked for at the start.
vendors::NetworkBehaviour Failing() {
    vendors::NetworkBehaviour behaviour;
    behaviour.loads = false;
    return behaviour;
}

// ---------------------------------------------------------------------------------------------
// Start-up

using StartupTest = adstest::AdsManagerTest;

TEST_F(StartupTest, TheEventStartsEveryNetworkWithItsIdAndTheirFirstAdsArrive) {
    // Apply is used because Configure would clear the lines this test compares. The interstitial
    // section only serves to make the "AdType" object present and non-empty.
    Apply(std::string(R"({"AllEnabled": true, )") + adstest::kAdIds + R"(, "AdType": {"Interstitial": )" +
          Section("GamePlayComplete", R"("Admob")") + "}}");
    engine.RunFor(1.0);

    // No banner is configured; the first loads settle in the order they were asked for, and
    // AppLovin's reach the manager although its object was named after they were asked for.
    EXPECT_THAT(
        TakeLines(),
        ElementsAre(Ads("Ads are enabled From Server Side"), Ads("Banner Ad Disbale"),
                    Ads("Iron Source Banner ad not at No.1 in list"), Ads("Banner Ad Disbale"),
                    Ads("HandleRewardedAdLoaded event received"), Ads("Unity ads: OnUnityAdsReady video"),
                    Ads("Unity ads: OnUnityAdsReady rewardedVideo"),
                    Ads("Iron Source Rewarded Availability Status Changed: True"),
                    Ads("Iron source Interstitial Ad Loaded!!"), Ads("onAppLovinEventReceived: LOADEDINTER"),
                    Ads("onAppLovinEventReceived: LOADEDREWARDED"), Ads("1")));
    EXPECT_EQ(admob->appId(), "admob-app");
    EXPECT_EQ(admob->interstitialUnits(), std::vector<std::string>{"admob-inter"});
    // Exactly one load per ad kind at the start: a second would mean that a network had been
    // started twice by the one event.
    EXPECT_EQ(admob->interstitialLoads(), 1);
    EXPECT_EQ(admob->rewardedUnits(), std::vector<std::string>{"admob-rewarded"});
    EXPECT_EQ(admob->rewardedLoads(), 1);
    EXPECT_TRUE(admob->banners().empty());
    EXPECT_EQ(unityAds->gameId(), "unity-game");
    EXPECT_FALSE(unityAds->testMode());
    EXPECT_EQ(unityAds->listenerCount(), 1u);
    EXPECT_EQ(unityAds->loadRequests(), (std::vector<std::string>{"video", "rewardedVideo"}));
    EXPECT_EQ(ironSource->appKey(), "is-key");
    EXPECT_EQ(ironSource->interstitialLoads(), 1);
    EXPECT_EQ(appLovin->sdkKey(), "al-key");
    // AppLovin delivers its events to a scene object by name, so this must equal the name of the
    // object that carries the manager.
    EXPECT_EQ(appLovin->listener(), "AdsManager");
    EXPECT_EQ(appLovin->interstitialLoads(), 1);
    EXPECT_EQ(appLovin->rewardedLoads(), 1);
}

// The two documents each lack one condition: the first has an "AdType" but switches ads off, the
// second switches them on but has no "AdType" at all.
TEST_F(StartupTest, NoNetworkStartsWithoutAnEnablingConfigurationWithPlacements) {
    const std::string documents[] = {
        std::string(R"({"AllEnabled": false, )") + adstest::kAdIds + R"(, "AdType": {}})",
        std::string(R"({"AllEnabled": true, )") + adstest::kAdIds + "}",
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        // Both documents go to the same manager, so the second pass starts from whatever the first
        // one left behind.
        Apply(document);
        engine.RunFor(1.0);
        EXPECT_FALSE(admob->initialised());
        EXPECT_FALSE(unityAds->initialised());
        EXPECT_FALSE(ironSource->initialised());
        EXPECT_FALSE(appLovin->initialised());
        // Nothing may be waiting either: a load queued by a network that reports itself as not
        // initialised would be caught here.
        EXPECT_EQ(adScheduler.Pending(), 0u);
    }
}

TEST_F(StartupTest, TestModePutsAdMobsTestIdsInAndWritesThemBack) {
    Apply(std::string(R"({"AllEnabled": true, "TestMode": true, )") + adstest::kAdIds +
          R"(, "AdType": {"BanerAd": {"Enabled": true, "Network": ["Admob"]}}})");

    struct Id {
        // A pointer to member lets one loop read the same id back from the manager's record and
        // compare it with what the SDK was given.
        std::optional<std::string> MarloAdNetworkIDS::*member;
        // Copied from the simulated SDK when the table is built. No frame has run since Apply, so
        // the ids must have reached the SDK during that call.
        std::string sdkSaw;
        const char* testId;
    };
    const Id ids[] = {
        {&MarloAdNetworkIDS::_admobAppID, admob->appId(), kTestAppId},
        {&MarloAdNetworkIDS::_admobBannerID, admob->banners().at(0).unitId, kTestBannerId},
        {&MarloAdNetworkIDS::_admobInterstitialID, admob->interstitialUnits().at(0), kTestInterstitialId},
        {&MarloAdNetworkIDS::_admobRewardedID, admob->rewardedUnits().at(0), kTestRewardedId},
    };
    for (const Id& id : ids) {
        SCOPED_TRACE(id.testId);
        EXPECT_EQ(id.sdkSaw, id.testId);
        // The document's own ids, such as "admob-app", are gone from the record after this; later
        // requests that read it get the test ids.
        EXPECT_EQ((*manager._marloAdNetworkIDS).*id.member, id.testId);
    }
    // The other networks start as without test mode; only Unity Ads is told.
    EXPECT_TRUE(unityAds->testMode());
    EXPECT_EQ(unityAds->gameId(), "unity-game");
    EXPECT_EQ(ironSource->appKey(), "is-key");
    EXPECT_EQ(appLovin->sdkKey(), "al-key");
}

// Test mode replaces only ids that hold something. Were an empty id replaced too, AdMob would
// start for a game that has not configured it.
TEST_F(StartupTest, TestModeLeavesEmptyAdMobIdsEmptyAndSkipsWhatNeedsThem) {
    Apply(R"({"AllEnabled": true, "TestMode": true,
              "AdIDs": {"AdmobAppID": "", "AdmobBannerID": "", "AdmobInterstitialID": "", "AdmobRewardedID": ""},
              "AdType": {"BanerAd": {"Enabled": true, "Network": ["Admob"]}}})");

    // AdMob's ids are present but zero-length, while the other networks' ids are absent from the
    // document; both kinds end in an empty-id line and no start.
    EXPECT_THAT(TakeLines(), ElementsAre(Ads("Ads are enabled From Server Side"), Ads("Admob App Id empty"),
                                         Ads("AdmobBanner Id empty"), Ads("AdmobInterstitial ID Empty"),
                                         Ads("Admob Rewarded ID Empty"), Ads("Unity Ads ID Empty"),
                                         Ads("Iron Source App Id empty"), Ads("AppLovin SDK Key empty")));
    EXPECT_FALSE(admob->initialised());
    EXPECT_TRUE(admob->banners().empty());
    EXPECT_TRUE(admob->interstitialUnits().empty());
    EXPECT_TRUE(admob->rewardedUnits().empty());
    const MarloAdNetworkIDS& ids = *manager._marloAdNetworkIDS;
    for (const auto& id :
         {ids._admobAppID, ids._admobBannerID, ids._admobInterstitialID, ids._admobRewardedID})
        EXPECT_EQ(id, std::optional<std::string>(""));
}

// ---------------------------------------------------------------------------------------------
// The gate

using GateTest = adstest::AdsManagerTest;

// No document is applied, so the manager is still in the state the fixture's constructor left it
// in: ads off.
TEST_F(GateTest, WithAdsOffEveryRequestWritesOneLineAndDoesNothingElse) {
    // Each entry pairs a name for the failure trace with a call. The show functions that return a
    // bool must also report false, so that a walk would not take a blocked request for a shown ad.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"ShowInterstitial", [&] { manager.ShowInterstitial(PlaceholderName::GamePlayComplete); }},
        {"ShowRewardedVideo",
         [&] { manager.ShowRewardedVideo(PlaceholderName::MainMenuRewarded, Recorder("caller")); }},
        {"showBanner", [&] { manager.showBanner(); }},
        {"hideBanner", [&] { manager.hideBanner(); }},
        {"destroyBanner", [&] { manager.destroyBanner(); }},
        {"initializeAdmob", [&] { manager.initializeAdmob(); }},
        {"intializeUnityAds", [&] { manager.intializeUnityAds(); }},
        {"InitializeIronSource", [&] { manager.InitializeIronSource(); }},
        {"InitializeAppLovin", [&] { manager.InitializeAppLovin(); }},
        {"showAdmobInterstitial", [&] { EXPECT_FALSE(manager.showAdmobInterstitial()); }},
        {"showAdmobRewardedAds", [&] { EXPECT_FALSE(manager.showAdmobRewardedAds()); }},
        {"ShowUnityInterstitial", [&] { EXPECT_FALSE(manager.ShowUnityInterstitial()); }},
        {"ShowUnityRewardedAds", [&] { EXPECT_FALSE(manager.ShowUnityRewardedAds()); }},
        {"ShowMarloAdsInterstitial", [&] { EXPECT_FALSE(manager.ShowMarloAdsInterstitial()); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        call();
        // TakeLines empties the log, so each call is measured by itself and must add exactly one
        // line.
        EXPECT_THAT(TakeLines(), ElementsAre(Ads("Ads are disabled From Server")));
    }
    // Reloads come a second after a show, so a request that slipped past the gate would have had
    // time to do something by now.
    engine.RunFor(3.0);
    EXPECT_THAT(TakeLines(), IsEmpty());
    // The gate comes before the callback is stored: a blocked rewarded request leaves no callback
    // behind for a later reward.
    EXPECT_FALSE(manager.tmpOnRewardedComplete);
    // A blocked hideBanner() does not record the game's wish either, so it has no effect on a
    // banner loaded later.
    EXPECT_FALSE(manager._isDevBannerHide);
    EXPECT_THAT(alertBoxes.shown(), IsEmpty());
    EXPECT_FALSE(admob->initialised());
    EXPECT_FALSE(unityAds->initialised());
    EXPECT_FALSE(ironSource->initialised());
    EXPECT_FALSE(appLovin->initialised());
    EXPECT_THAT(adDisplay.shown, IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// The placement walk

struct WalkCase {
    std::string name;
    bool rewarded;
    // The same list is used for the interstitial and the rewarded placement, so a case differs
    // only in which of the two it requests.
    std::string networks;  // the placement's list, as JSON names
    bool adsReady;         // every network has an ad; otherwise every load fails
    bool crossPromoLoaded;
    // Usually the configured placement; HomeBtn and LvlRetryRewarded are the two that the document
    // does not contain.
    PlaceholderName requested;
    std::vector<Line> lines;   // right after the request
    std::vector<Shown> shown;  // within the next seconds
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

// The manager uses this ending both for a placement missing from the document and for a network it
// cannot show.
const std::string kNotConfigured = " Not Found Write in Json Server File or in Code";

// The two walks treat the same network differently. "Mopub" is logged and passed over for an
// interstitial, yet ends a rewarded walk at once, so the "Unity" behind it is never tried.
// "MarloAds" passes on when its interstitial is not loaded, but ends a rewarded walk even when it
// is. The alert belongs to one situation: a configured rewarded placement whose list runs out,
// with an empty list counting as run out. "Vungle" reaches the walk as NONE.
const WalkCase kWalkCases[] = {
    {"FacebookIsPassedOverSilently",
     false,
     R"("Facebook", "Admob")",
     true,
     false,
     PlaceholderName::GamePlayComplete,
     {kInterstitialFound, Interstitial("Adnetwork ADMOB Found")},
     {{"AdMob", "interstitial"}}},
    {"MopubAndUnknownNetworksAreLoggedAndPassed",
     false,
     R"("Mopub", "Vungle", "Unity")",
     true,
     false,
     PlaceholderName::GamePlayComplete,
     {kInterstitialFound, Interstitial("Adnetwork MOPUB" + kNotConfigured),
      Interstitial("Adnetwork NONE" + kNotConfigured), Interstitial("Adnetwork UNITY Found")},
     {{"Unity", "interstitial"}}},
    {"MarloAdsNotLoadedPassesOn",
     false,
     R"("MarloAds", "IronSource")",
     true,
     false,
     PlaceholderName::GamePlayComplete,
     {kInterstitialFound, Interstitial("Adnetwork MARLOADS Found"), Ads("MarloAd Ad not available"),
      Interstitial("Adnetwork IRONSOURCE Found")},
     {{"IronSource", "interstitial"}}},
    {"MarloAdsLoadedEndsTheWalk",
     false,
     R"("MarloAds", "Admob")",
     true,
     true,
     PlaceholderName::GamePlayComplete,
     {kInterstitialFound, Interstitial("Adnetwork MARLOADS Found")},
     {}},
    {"InterstitialWithNothingReadyEndsSilently",
     false,
     kEveryNetwork,
     false,
     false,
     PlaceholderName::GamePlayComplete,
     {kInterstitialFound, Interstitial("Adnetwork ADMOB Found"), Interstitial("Adnetwork UNITY Found"),
      Ads("Unity Ad not available"), Interstitial("Adnetwork IRONSOURCE Found"),
      Ads("Iron source Interstitial Ad Not Ready. Requesting again ..."),
      Interstitial("Adnetwork APPLOVIN Found"),
      Ads("AppLovin Interstitial Ad Not Ready. Requesting again ...")},
     {}},
    {"InterstitialWithAnEmptyListEndsSilently",
     false,
     "",
     true,
     false,
     PlaceholderName::GamePlayComplete,
     {kInterstitialFound},
     {}},
    {"InterstitialPlacementNotConfigured",
     false,
     R"("Admob")",
     true,
     false,
     PlaceholderName::HomeBtn,
     {Interstitial("PlaceholderName HomeBtn" + kNotConfigured)},
     {}},
    {"RewardedFacebookIsPassedOverSilently",
     true,
     R"("Facebook", "Admob")",
     true,
     false,
     PlaceholderName::MainMenuRewarded,
     {kRewardedFound, Rewarded("Adnetwork ADMOB Found"), Ads("HandleRewardedAdOpening event received")},
     {{"AdMob", "rewarded"}}},
    {"MarloAdsEndsARewardedWalkWithoutAlert",
     true,
     R"("MarloAds", "Admob")",
     true,
     true,
     PlaceholderName::MainMenuRewarded,
     {kRewardedFound, Rewarded("Adnetwork MARLOADS" + kNotConfigured)},
     {}},
    {"MopubEndsARewardedWalkWithoutAlert",
     true,
     R"("Mopub", "Unity")",
     true,
     false,
     PlaceholderName::MainMenuRewarded,
     {kRewardedFound, Rewarded("Adnetwork MOPUB" + kNotConfigured)},
     {}},
    {"RewardedWithAnEmptyListAlerts",
     true,
     "",
     true,
     false,
     PlaceholderName::MainMenuRewarded,
     {kRewardedFound, kRewardedAlert},
     {}},
    {"RewardedWithNothingReadyAlerts",
     true,
     kEveryNetwork,
     false,
     false,
     PlaceholderName::MainMenuRewarded,
     {kRewardedFound, Rewarded("Adnetwork ADMOB Found"), Rewarded("Adnetwork UNITY Found"),
      Ads("Unity Rewarded Ad not available"), Rewarded("Adnetwork IRONSOURCE Found"),
      Ads("Iron Spurce Rewarded Not available. Requesting again...."), Rewarded("Adnetwork APPLOVIN Found"),
      Ads("AppLovin Rewarded Not available. Requesting again...."), kRewardedAlert},
     {}},
    {"RewardedPlacementNotConfiguredHasNoAlert",
     true,
     R"("Admob")",
     true,
     false,
     PlaceholderName::LvlRetryRewarded,
     {Rewarded("PlaceholderName LvlRetryRewarded" + kNotConfigured)},
     {}},
};

class WalkTest : public adstest::AdsManagerTest, public testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTest, LinesShowsAndAlert) {
    const WalkCase& c = GetParam();
    // Must precede Configure, which starts the networks and lets their first loads settle; changed
    // later, the ads would already be loaded.
    if (!c.adsReady) UseAdBehaviours({Failing(), Failing(), Failing(), Failing()});
    Configure(R"({"Interstitial": )" + Section("GamePlayComplete", c.networks) + R"(, "Rewarded": )" +
              Section("MainMenuRewarded", c.networks) + "}");
    if (c.crossPromoLoaded) {
        LoadedCrossPromo();
        // Loading the promotion runs a frame and raises events; the lines of that setup are not
        // part of the request.
        logSink.Clear();
    }

    if (c.rewarded) {
        manager.ShowRewardedVideo(c.requested, Recorder("caller"));
    } else {
        manager.ShowInterstitial(c.requested);
    }

    // Read before another frame runs, so these are the lines written within the request itself.
    EXPECT_THAT(TakeLines(), ElementsAreArray(c.lines));
    // The expected alert is derived from the table: the alert line, when there is one, is always
    // last because it is written after the walk has run out.
    const bool alerted = !c.lines.empty() && c.lines.back() == kRewardedAlert;
    EXPECT_EQ(alertBoxes.shown(),
              alerted ? std::vector<std::string>{"Rewarded video not available, Try again later."}
                      : std::vector<std::string>{});
    // marloPopup is a static pointer, so the cases without an alert also depend on no popup being
    // left over from an earlier test.
    EXPECT_EQ(MarloNativePopup::MarloNativeAlertAndroid::marloPopup != nullptr, alerted);
    // AdMob's interstitial waits about three seconds behind its overlay; a shorter run would miss
    // it.
    engine.RunFor(3.5);
    // The cross promotion does not appear in adDisplay, which is why "MarloAdsLoadedEndsTheWalk"
    // expects no ad although one was shown.
    EXPECT_EQ(Untimed(adDisplay.shown), c.shown);
}

INSTANTIATE_TEST_SUITE_P(MarloAdsManager, WalkTest, testing::ValuesIn(kWalkCases),
                         [](const testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

TEST_F(WalkTest, TwoAlertsMakeTwoPopupObjectsAndTheLaterOneIsKept) {
    // An empty list makes each request end in the alert without a network being asked.
    Configure(R"({"Rewarded": )" + Section("MainMenuRewarded", "") + "}");
    manager.ShowRewardedVideo(PlaceholderName::MainMenuRewarded, Recorder("caller"));
    const auto first = MarloNativePopup::MarloNativeAlertAndroid::marloPopup;  // kept alive to compare
    ASSERT_NE(first, nullptr);
    manager.ShowRewardedVideo(PlaceholderName::MainMenuRewarded, Recorder("caller"));

    EXPECT_NE(MarloNativePopup::MarloNativeAlertAndroid::marloPopup, nullptr);
    // Comparing addresses is meaningful only because `first` still owns the first popup; otherwise
    // the second could be allocated at the same address.
    EXPECT_NE(MarloNativePopup::MarloNativeAlertAndroid::marloPopup, first);
    EXPECT_EQ(alertBoxes.shown(),
              std::vector<std::string>(2, "Rewarded video not available, Try again later."));
    // The alert is the only answer to a request that found no ad: the callback is not called to
    // report the failure.
    EXPECT_THAT(rewards, IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// The rewarded callback

class CallbackTest : public adstest::AdsManagerTest, public testing::WithParamInterface<PlaceholderName> {};

// The second request names a placement that is not configured, or one without networks.
TEST_P(CallbackTest, ALaterRequestTakesOverTheRewardOfAVideoStillOnShow) {
    // LvlRetryRewarded is in the document with no networks, and RewardedLocation1 is not in it at
    // all. Neither can put a video up, so the reward that arrives can only be that of the first
    // request's video.
    Configure(R"({"Rewarded": {"placeholder": {"MainMenuRewarded": {"Network": ["Admob"]},
                                               "LvlRetryRewarded": {"Network": []}}}})");
    manager.ShowRewardedVideo(PlaceholderName::MainMenuRewarded, Recorder("first"));
    // The new callback is stored although this request shows nothing. There is one slot for the
    // manager, not one per video, so "first" is lost here.
    manager.ShowRewardedVideo(GetParam(), Recorder("second"));
    // Long enough for the AdMob video to run and pay its reward.
    engine.RunFor(3.0);
    EXPECT_EQ(rewards, std::vector<std::string>{Reward("second")});

    // The callback stays after the call, for the next reward of any network.
    vendors::SimulatedAppLovin::SendToSceneObject("AdsManager", "REWARDAPPROVEDINFO|1|coins");
    // AppLovin never showed an ad here, yet its reward message reaches "second" too: the slot is
    // not tied to a network and is not cleared after use.
    EXPECT_EQ(rewards, (std::vector<std::string>{Reward("second"), Reward("second")}));
}

INSTANTIATE_TEST_SUITE_P(MarloAdsManager, CallbackTest,
                         testing::Values(PlaceholderName::RewardedLocation1,
                                         PlaceholderName::LvlRetryRewarded),
                         [](const testing::TestParamInfo<PlaceholderName>& info) {
                             return ToString(info.param);
                         });

// ---------------------------------------------------------------------------------------------
// Reloads after a successful show, one second of game-clock time later

enum class Counter {
    // Used where the manager asks for no load after the show; Loads then returns 0 before and
    // after, and AllLoads does the checking.
    None,
    AdmobInterstitial,
    AdmobRewarded,
    UnityVideo,
    UnityRewarded,
    ISInterstitial,
    AppLovinInterstitial,
    AppLovinRewarded
};

struct ReloadCase {
    std::string name;
    bool rewarded;
    std::string network;
    Counter reloaded;  // the load asked for at one second, None for no reload
};

void PrintTo(const ReloadCase& c, std::ostream* os) {
    *os << c.name;
}

// Two rows expect no reload: the cross promotion, and IronSource's rewarded video. Every other row
// names the one load that must follow.
const ReloadCase kReloadCases[] = {
    {"AdmobInterstitial", false, "Admob", Counter::AdmobInterstitial},
    {"UnityInterstitial", false, "Unity", Counter::UnityVideo},
    {"IronSourceInterstitial", false, "IronSource", Counter::ISInterstitial},
    {"AppLovinInterstitial", false, "Applovin", Counter::AppLovinInterstitial},
    {"MarloAdsInterstitial", false, "MarloAds", Counter::None},
    {"AdmobRewarded", true, "Admob", Counter::AdmobRewarded},
    {"UnityRewarded", true, "Unity", Counter::UnityRewarded},
    {"IronSourceRewarded", true, "IronSource", Counter::None},
    {"AppLovinRewarded", true, "Applovin", Counter::AppLovinRewarded},
};

class ReloadTest : public adstest::AdsManagerTest, public testing::WithParamInterface<ReloadCase> {
  protected:
    // The event is process-wide and the handler captures this fixture; left subscribed, it would
    // be called on a destroyed object by a later test.
    ~ReloadTest() override { CrossPromoInterstitial::_onAdOpening.Remove(openingCounter); }

    int Loads(Counter counter) const {
        switch (counter) {
            case Counter::None:
                return 0;
            case Counter::AdmobInterstitial:
                return admob->interstitialLoads();
            case Counter::AdmobRewarded:
                return admob->rewardedLoads();
            case Counter::UnityVideo:
                // Unity counts loads per placement id, so the two kinds of ad are told apart by
                // name instead of by separate counters.
                return unityAds->loadCount("video");
            case Counter::UnityRewarded:
                return unityAds->loadCount("rewardedVideo");
            case Counter::ISInterstitial:
                return ironSource->interstitialLoads();
            case Counter::AppLovinInterstitial:
                return appLovin->interstitialLoads();
            case Counter::AppLovinRewarded:
                return appLovin->rewardedLoads();
        }
        // Not reached for the enumerators above; it gives the function a return value on the path
        // after the switch.
        return 0;
    }
    // Every load of every network, IronSource's own rewarded loads included.
    int AllLoads() const {
        // Sums the loads across networks and ad kinds, so a reload sent to the wrong one changes
        // this total even when the expected counter is right.
        return admob->interstitialLoads() + admob->rewardedLoads() +
               static_cast<int>(unityAds->loadRequests().size()) + ironSource->interstitialLoads() +
               ironSource->rewardedLoads() + appLovin->interstitialLoads() + appLovin->rewardedLoads();
    }

    // Declared ahead of the subscription, since members are initialised in order and the handler
    // increments this one.
    int promoOpenings = 0;
    engine::Event<const std::string&>::Id openingCounter =
        CrossPromoInterstitial::_onAdOpening.Add([this](const std::string&) { ++promoOpenings; });
};

TEST_P(ReloadTest, OnlyTheNetworkThatShowedIsAskedAgainOneSecondLater) {
    const ReloadCase& c = GetParam();
    const std::string networks = "\"" + c.network + "\"";
    Configure(R"({"Interstitial": )" + Section("GamePlayComplete", networks) + R"(, "Rewarded": )" +
              Section("MainMenuRewarded", networks) + "}");
    // Done before the counts and t0 are taken, because loading the promotion itself runs a frame
    // of the game clock.
    if (c.network == "MarloAds") LoadedCrossPromo();
    const int before = AllLoads();
    const int ownBefore = Loads(c.reloaded);
    const double t0 = engine.clock().time;

    if (c.rewarded) {
        manager.ShowRewardedVideo(PlaceholderName::MainMenuRewarded, Recorder("caller"));
    } else {
        manager.ShowInterstitial(PlaceholderName::GamePlayComplete);
    }

    // The checks at 0.95 and 1.05 seconds bracket the one-second delay. RunUntil advances in whole
    // frames, so an exact time could fall on either side.
    RunUntil(t0, 0.95);
    EXPECT_EQ(AllLoads(), before);
    RunUntil(t0, 1.05);
    const int reloads = c.reloaded == Counter::None ? 0 : 1;
    EXPECT_EQ(Loads(c.reloaded), ownBefore + reloads);
    // Together with the line before, this proves that the single new load is the expected one: own
    // counter up by one and total up by one leaves none for other networks.
    EXPECT_EQ(AllLoads(), before + reloads);
    // The show did happen (AdMob's interstitial after its overlay; the promotion is no network ad).
    RunUntil(t0, 3.05);
    // Exactly one of the two counts may be 1: a network ad appears in adDisplay, the promotion
    // only in promoOpenings. A network that reloads without having shown would fail here.
    EXPECT_EQ(adDisplay.shown.size() + static_cast<std::size_t>(promoOpenings), 1u);
}

INSTANTIATE_TEST_SUITE_P(MarloAdsManager, ReloadTest, testing::ValuesIn(kReloadCases),
                         [](const testing::TestParamInfo<ReloadCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// AdMob's interstitial behind the loading overlay, on the game clock

class OverlayTest : public adstest::AdsManagerTest {
  protected:
    // The overlay starts inactive, so seeing it active later proves that the request switched it
    // on. The manager must hold its pointer before the first show.
    OverlayTest() {
        overlay.SetActive(false);
        manager._adLoadingImg = &overlay;
        // Unity is listed second and has an ad ready, but must stay unused: an AdMob interstitial
        // waiting behind its overlay already counts as shown and ends the walk.
        Configure(R"({"Interstitial": )" + Section("GamePlayComplete", R"("Admob", "Unity")") + "}");
    }

    // `loads` is a running total that includes the first load made by Configure, so it starts at
    // 1. `shows` is 0 or 1, as the expected list holds at most one ad.
    void Expect(bool overlayOn, int loads, int shows) {
        EXPECT_EQ(overlay.activeSelf(), overlayOn);
        EXPECT_EQ(admob->interstitialLoads(), loads);
        EXPECT_EQ(admob->interstitialShows(), shows);
        const std::vector<Shown> none, admobShown{{"AdMob", "interstitial"}};
        EXPECT_EQ(Untimed(adDisplay.shown), shows ? admobShown : none);
    }

    // Created by a member initialiser, which runs before the constructor body although it stands
    // below it, so the constructor can already use the object.
    engine::GameObject& overlay = engine.CreateGameObject("AdLoadingOverlay");
};

TEST_F(OverlayTest, OverlayAtOnceReloadAtOneSecondShowAtThree) {
    const double t0 = engine.clock().time;
    manager.ShowInterstitial(PlaceholderName::GamePlayComplete);
    Expect(true, 1, 0);
    RunUntil(t0, 0.95);
    Expect(true, 1, 0);
    RunUntil(t0, 1.05);
    // The reload falls due while the first ad is still waiting: at one second the load count goes
    // from 1 to 2 and the show count stays 0.
    Expect(true, 2, 0);
    RunUntil(t0, 2.95);
    Expect(true, 2, 0);
    RunUntil(t0, 3.05);
    // The overlay goes off and the ad goes up within the same tenth of a second, between 2.95 and
    // 3.05.
    Expect(false, 2, 1);
    EXPECT_THAT(TakeLines(), ElementsAre(Interstitial("PlaceholderName GamePlayComplete Found"),
                                         Interstitial("Adnetwork ADMOB Found")));
}

TEST_F(OverlayTest, AStoppedGameClockHoldsTheOverlayTheReloadAndTheShow) {
    manager.ShowInterstitial(PlaceholderName::GamePlayComplete);
    // Stopped in the same frame as the request, so none of the delay has been used up when the
    // clock stands still.
    engine.clock().timeScale = 0.0;
    // RunFor goes on stepping frames here, whereas RunUntil would loop forever, because it waits
    // for a game clock that no longer moves.
    engine.RunFor(10.0);
    Expect(true, 1, 0);

    engine.clock().timeScale = 1.0;
    // The clock stood still, so both delays are still whole: the reload is due at t1 + 1 and the
    // show at t1 + 3.
    const double t1 = engine.clock().time;
    RunUntil(t1, 0.95);
    Expect(true, 1, 0);
    RunUntil(t1, 1.05);
    Expect(true, 2, 0);
    RunUntil(t1, 3.05);
    Expect(false, 2, 1);
}

// ---------------------------------------------------------------------------------------------
// Vendors' events after the manager is gone

using LifetimeTest = adstest::AdsManagerTest;

TEST_F(LifetimeTest, EventsOfAdsOnShowReachNoManagerOnceItIsDestroyed) {
    // Two placements with one network each, because a walk stops at the first ad shown and this
    // test needs two ads up at once.
    Configure(R"({"Rewarded": {"placeholder": {"MainMenuRewarded": {"Network": ["Admob"]},
                                               "LvlRetryRewarded": {"Network": ["IronSource"]}}}})");
    manager.ShowRewardedVideo(PlaceholderName::MainMenuRewarded, Recorder("admob"));
    manager.ShowRewardedVideo(PlaceholderName::LvlRetryRewarded, Recorder("ironsource"));
    // Makes sure that both videos are up; otherwise the silence checked below would prove nothing.
    ASSERT_EQ(Untimed(adDisplay.shown),
              (std::vector<Shown>{{"AdMob", "rewarded"}, {"IronSource", "rewarded"}}));
    engine.Destroy(manager.gameObject());
    // Gives the destruction a frame to take effect. From here on `manager` refers to a destroyed
    // component, so the checks go through the log, the networks and the static Instance().
    engine.Step(kFrame);
    logSink.Clear();

    // Both videos run out in this time and their networks send the closing and reward events with
    // no manager to receive them.
    engine.RunFor(4.0);
    // Raised by hand because no promotion exists in this test; a handler left on this process-wide
    // event would write a line or touch the destroyed manager.
    CrossPromoInterstitial::_onAdLoaded.Raise("Interstitial");

    EXPECT_THAT(TakeLines(), IsEmpty());
    // Neither recorder is called: the stored callback ends with the manager, even for a video that
    // was already on show.
    EXPECT_THAT(rewards, IsEmpty());
    EXPECT_EQ(unityAds->listenerCount(), 0u);
    EXPECT_EQ(MarloAdsManager::Instance(), nullptr);
}

}  // namespace
