/*
 * Exercises the simulated IronSource SDK, whose events belong to the SDK object and not to
 * separate ad handles. Make subscribes to those events and flattens each into one string in
 * events, so a case can compare a whole sequence at once; MakeStarted also calls Init. Init begins
 * loading a rewarded video by itself, so started cases usually see "available" at 0.5 before
 * anything they asked for. Cases move time with single pumps through At and check the events
 * together with the screen and the SDK's counters.
 */
#include "platform/vendors/SimulatedIronSource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SimulatedAdTest.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using vendors::AdDisplay;
using vendors::NetworkBehaviour;
using vendors::SimulatedIronSource;
using vendors::ironsource::BannerPosition;
using vendors::ironsource::BannerSize;
using vendors::ironsource::Error;
using Ending = NetworkBehaviour::Ending;

// A load asked for at time zero settles at 0.5, and an ad shown at 0.5 closes at 2.5.
constexpr double kLoad = 0.5;
constexpr double kAd = 2.0;

// Every event the SDK raises, as one line each, in order.
class SimulatedIronSourceTest : public vendorstest::SimulatedAdTest {
  protected:
    void Make(NetworkBehaviour behaviour) {
        behaviour = Fresh(behaviour, kLoad, kAd);
        events.clear();
        sdk = std::make_unique<SimulatedIronSource>(scheduler, behaviour, display);
        // Builds a handler that writes the event's name, code and description joined by colons,
        // for example "loadFailed:509:Out of stock". The returned handler copies the name pointer
        // and the fixture pointer, so it stays valid after this local is gone; the names passed in
        // are string literals, which live for the whole program.
        const auto error = [this](const char* name) {
            return [this, name](const Error& e) {
                events.push_back(std::string(name) + ":" + std::to_string(e.code) + ":" + e.description);
            };
        };
        sdk->InterstitialAdReadyEvent.Add([this] { events.push_back("ready"); });
        sdk->InterstitialAdLoadFailedEvent.Add(error("loadFailed"));
        sdk->RewardedVideoAvailabilityChangedEvent.Add(
            [this](bool available) { events.push_back(available ? "available" : "unavailable"); });
        sdk->RewardedVideoAdRewardedEvent.Add(
            [this](const std::string& placement) { events.push_back("rewarded:" + placement); });
        sdk->RewardedVideoAdShowFailedEvent.Add(error("showFailed"));
        sdk->BannerAdLoadedEvent.Add([this] { events.push_back("bannerLoaded"); });
        sdk->BannerAdLoadFailedEvent.Add(error("bannerFailed"));
    }
    void MakeStarted(NetworkBehaviour behaviour = {}) {
        Make(behaviour);
        sdk->Init("app-key");
    }

    std::unique_ptr<SimulatedIronSource> sdk;
    std::vector<std::string> events;
};

// Calls made before Init are noted by name and then forgotten: pumping to 10.0 brings no event and
// no banner. The SDK is not spoilt by them, and a later Init on the same object still succeeds.
TEST_F(SimulatedIronSourceTest, CallsBeforeInitDoNothing) {
    Make({});
    sdk->LoadInterstitial();
    sdk->ShowInterstitial();
    sdk->ShowRewardedVideo();
    sdk->LoadBanner(BannerSize::BANNER, BannerPosition::TOP);
    sdk->HideBanner();
    At(10.0);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
    EXPECT_THAT(sdk->bannerLoads(), IsEmpty());
    EXPECT_THAT(display.shown, IsEmpty());
    EXPECT_THAT(sdk->ignoredCalls(), ElementsAre("LoadInterstitial", "ShowInterstitial", "ShowRewardedVideo",
                                                 "LoadBanner", "HideBanner"));

    sdk->Init("app-key");
    EXPECT_TRUE(sdk->initialised());
    EXPECT_EQ(sdk->appKey(), "app-key");
}

// No case here asks for a load, so the one that is counted comes from Init. A failed self-load
// raises no event at all, because availability was false before and has not changed. The pump at
// 0.4 checks that nothing is available early.
TEST_F(SimulatedIronSourceTest, InitLoadsARewardedVideoByItself) {
    const struct {
        bool loads;
        bool available;
        std::vector<std::string> events;
    } cases[] = {{true, true, {"available"}}, {false, false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loads);
        MakeStarted({.loads = c.loads});
        At(kLoad - 0.1);
        EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
        At(kLoad);
        EXPECT_EQ(sdk->IsRewardedVideoAvailable(), c.available);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(sdk->rewardedLoads(), 1);
    }
}

TEST_F(SimulatedIronSourceTest, InterstitialLoadSettlesAfterLoadSeconds) {
    const struct {
        bool loads;
        bool ready;
        std::string event;
    } cases[] = {{true, true, "ready"}, {false, false, "loadFailed:509:Out of stock"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        MakeStarted({.loads = c.loads, .failMessage = "Out of stock"});
        At(kLoad);  // the rewarded self-load settles first
        // Removes the "available" event of the self-load, which depends on the case, so that the
        // remaining checks see just the interstitial. Its load starts at 0.5 and is due at 1.0,
        // with nothing expected at 0.9.
        events.clear();
        sdk->LoadInterstitial();
        At(kLoad + kLoad - 0.1);
        EXPECT_THAT(events, IsEmpty());
        At(kLoad + kLoad);
        EXPECT_EQ(sdk->IsInterstitialReady(), c.ready);
        EXPECT_THAT(events, ElementsAre(c.event));
    }
}

// Of the three show calls only the second finds an ad. The first comes before any load and the
// third after the ad is used up; neither reaches the screen.
TEST_F(SimulatedIronSourceTest, InterstitialShowUsesItUpAndClosesAfterAdSeconds) {
    MakeStarted();
    sdk->ShowInterstitial();  // nothing loaded yet
    EXPECT_THAT(display.shown, IsEmpty());

    sdk->LoadInterstitial();
    At(kLoad);
    sdk->ShowInterstitial();
    EXPECT_FALSE(sdk->IsInterstitialReady());
    EXPECT_THAT(display.shown, ElementsAre(AdDisplay::Shown{"IronSource", "interstitial", kLoad + kAd}));
    EXPECT_TRUE(display.fullScreenUp);
    sdk->ShowInterstitial();  // used up
    EXPECT_EQ(display.shown.size(), 1u);
    // This counter covers shows that displayed an ad, so the two refused calls leave it at 1.
    EXPECT_EQ(sdk->interstitialShows(), 1);

    At(kLoad + kAd - 0.1);
    EXPECT_TRUE(display.fullScreenUp);
    At(kLoad + kAd);
    EXPECT_FALSE(display.fullScreenUp);
}

// Traces a full cycle: available at 0.5, unavailable as soon as the show starts, closed at 2.5,
// available again at 3.0. The replacement starts loading when the ad closes and not when it opens,
// so there is still no video at 2.5. Skip and Close give the same events here, since the lack of a
// reward has no event of its own.
TEST_F(SimulatedIronSourceTest, RewardedShowEndsAsConfiguredAndReloadsByItself) {
    const struct {
        Ending ending;
        std::vector<std::string> events;
    } cases[] = {
        {Ending::Reward, {"available", "unavailable", "rewarded:DefaultRewardedVideo", "available"}},
        {Ending::Skip, {"available", "unavailable", "available"}},
        {Ending::Close, {"available", "unavailable", "available"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ending));
        MakeStarted({.ending = c.ending});
        At(kLoad);
        sdk->ShowRewardedVideo();
        EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
        EXPECT_THAT(display.shown, ElementsAre(AdDisplay::Shown{"IronSource", "rewarded", kLoad + kAd}));
        At(kLoad + kAd);
        EXPECT_FALSE(display.fullScreenUp);
        EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
        At(kLoad + kAd + kLoad);
        EXPECT_TRUE(sdk->IsRewardedVideoAvailable());
        EXPECT_EQ(events, c.events);
        // One load comes from Init and the other from the close of the ad.
        EXPECT_EQ(sdk->rewardedLoads(), 2);
    }
}

// Unlike an interstitial, a rewarded video that cannot be shown reports an error event, and does
// so at once. The attempt is not counted as a show.
TEST_F(SimulatedIronSourceTest, RewardedShowWithoutAVideoFails) {
    MakeStarted({.loads = false});
    At(kLoad);
    sdk->ShowRewardedVideo();
    EXPECT_THAT(events, ElementsAre("showFailed:509:No ads to show"));
    EXPECT_THAT(display.shown, IsEmpty());
    EXPECT_EQ(sdk->rewardedShows(), 0);
}

// The banner appears on its own once its load settles. Both loads are due at 0.5, and the one
// started by Init is reported first because it was requested first. Hiding keeps the banner
// available for DisplayBanner, while destroying it frees the network's place on the screen for
// good.
TEST_F(SimulatedIronSourceTest, LoadedBannerAppearsAndTogglesUntilDestroyed) {
    MakeStarted();
    sdk->LoadBanner(BannerSize::BANNER, BannerPosition::BOTTOM);
    EXPECT_THAT(sdk->bannerLoads(),
                ElementsAre(SimulatedIronSource::BannerRequest{BannerSize::BANNER, BannerPosition::BOTTOM}));
    EXPECT_FALSE(display.bannerVisible);
    At(kLoad);
    EXPECT_THAT(events, ElementsAre("available", "bannerLoaded"));
    EXPECT_EQ(display.bannerNetwork, "IronSource");
    EXPECT_TRUE(display.bannerVisible);

    sdk->HideBanner();
    EXPECT_FALSE(display.bannerVisible);
    sdk->DisplayBanner();
    EXPECT_TRUE(display.bannerVisible);
    sdk->DestroyBanner();
    EXPECT_EQ(display.bannerNetwork, "");
    EXPECT_FALSE(display.bannerVisible);
    sdk->DisplayBanner();  // nothing left to display
    EXPECT_FALSE(display.bannerVisible);
}

TEST_F(SimulatedIronSourceTest, BannerCallsWhileLoadingAreKept) {
    MakeStarted();
    sdk->LoadBanner(BannerSize::BANNER, BannerPosition::TOP);
    // Hiding during the load does not cancel it: the banner still loads and its network still
    // takes the banner place, but it stays invisible.
    sdk->HideBanner();
    At(kLoad);
    EXPECT_TRUE(sdk->bannerLoaded());
    EXPECT_EQ(display.bannerNetwork, "IronSource");
    EXPECT_FALSE(display.bannerVisible);

    sdk->DestroyBanner();
    sdk->LoadBanner(BannerSize::BANNER, BannerPosition::TOP);
    // The second banner would have settled at 1.0. Destroying it cancels the load along with its
    // event, so the count below stays at the one "bannerLoaded" of the first banner.
    sdk->DestroyBanner();
    At(2 * kLoad);
    EXPECT_FALSE(sdk->bannerLoaded());
    EXPECT_EQ(display.bannerNetwork, "");
    EXPECT_EQ(std::count(events.begin(), events.end(), "bannerLoaded"), 1);
}

// The rewarded self-load fails at the same time but raises no event, which leaves the banner's
// error as the only entry.
TEST_F(SimulatedIronSourceTest, BannerLoadFailureShowsNothing) {
    MakeStarted({.loads = false, .failMessage = "No banner"});
    sdk->LoadBanner(BannerSize::BANNER, BannerPosition::TOP);
    At(kLoad);
    EXPECT_THAT(events, ElementsAre("bannerFailed:606:No banner"));
    EXPECT_EQ(display.bannerNetwork, "");
    EXPECT_FALSE(display.bannerVisible);
}

// At destruction a rewarded ad is on screen until 2.5, and an interstitial and a banner are due at
// 1.0.
TEST_F(SimulatedIronSourceTest, PendingWorkOfADestroyedSdkIsDropped) {
    MakeStarted();
    At(kLoad);
    sdk->ShowRewardedVideo();
    sdk->LoadInterstitial();
    sdk->LoadBanner(BannerSize::BANNER, BannerPosition::TOP);
    events.clear();
    sdk.reset();
    // Pumps once to 3.0, past the close and also past the time when a replacement video would have
    // loaded.
    At(kLoad + kAd + kLoad);
    EXPECT_THAT(events, IsEmpty()) << "no reward and no reload";
    EXPECT_EQ(display.bannerNetwork, "");
    EXPECT_FALSE(display.fullScreenUp) << "the ad on screen still goes away";
}

}  // namespace
