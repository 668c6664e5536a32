/*
 * Plays the game's part against the simulated AdMob network: creates ad handles, loads and shows
 * them, and pumps a scheduler by hand past the moments when events are due. Every case begins with
 * Make, which replaces the network, clock and screen, so that a load takes 0.75 s and a
 * full-screen ad 1.5 s counted from time zero. Results are read from the events heard on a
 * rewarded handle, from the state of the screen in display, and from the counters and records the
 * network keeps. Time advances in RunTo alone, so checks placed between two RunTo calls see the
 * state at that step.
 */
#include "platform/vendors/SimulatedAdMob.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "SimulatedAdTest.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using vendors::AdDisplay;
using vendors::NetworkBehaviour;
using vendors::admob::AdPosition;
using vendors::admob::AdRequest;
using vendors::admob::AdSize;
using vendorstest::Heard;

// Times are quarters of a second so that pumping in quarter steps lands on them exactly; the load
// and the ad last an odd number of steps so an early or late event shows.
class SimulatedAdMobTest : public vendorstest::SimulatedAdTest {
  protected:
    // A fresh network on a fresh clock and screen.
    void Make(NetworkBehaviour behaviour) {
        // The previous network has to go before Fresh overwrites the scheduler and screen it was
        // built on. Cases that loop over a table call Make again and again within one fixture, so
        // there usually is a previous network.
        admob.reset();
        behaviour = Fresh(behaviour, 0.75, 1.5);
        admob = std::make_unique<vendors::SimulatedAdMob>(scheduler, behaviour, display);
    }

    // Turns the six events of a rewarded handle into lines of text, which Hear stamps with the
    // time of the current step. The handlers capture the fixture and not the handle, so they add
    // no reference to the ad; the cases that watch a handle expire depend on that.
    std::shared_ptr<vendors::admob::RewardedAd> ListenedRewarded() {
        auto ad = admob->CreateRewardedAd("rewarded-unit");
        ad->OnAdLoaded.Add([this] { Hear("loaded"); });
        ad->OnAdFailedToLoad.Add([this](const std::string& message) { Hear("failed to load: " + message); });
        ad->OnAdOpening.Add([this] { Hear("opening"); });
        ad->OnAdFailedToShow.Add([this](const std::string& message) { Hear("failed to show: " + message); });
        ad->OnUserEarnedReward.Add([this](const vendors::admob::Reward& reward) {
            // std::to_string writes a floating-point amount with six decimals, which is why the
            // expected text for ten coins is "reward 10.000000 coins".
            Hear("reward " + std::to_string(reward.Amount) + " " + reward.Type);
        });
        ad->OnAdClosed.Add([this] { Hear("closed"); });
        return ad;
    }

    // As a member of the derived fixture this is destroyed before the scheduler and display of the
    // base class, which it was constructed with.
    std::unique_ptr<vendors::SimulatedAdMob> admob;
};

// The load and ad lengths stay at their defaults here because Fresh overwrites them in Make.
NetworkBehaviour Failing(std::string message) {
    NetworkBehaviour behaviour;
    behaviour.loads = false;
    behaviour.failMessage = std::move(message);
    return behaviour;
}

NetworkBehaviour EndingIn(NetworkBehaviour::Ending ending) {
    NetworkBehaviour behaviour;
    behaviour.ending = ending;
    return behaviour;
}

// Both handles start loading at 0.0, so the outcome is due at 0.75. The pumps at 0.25 and 0.5 must
// leave everything untouched, and running on to 2.0 shows that the outcome is reported a single
// time. A load that fails still counts as a load.
TEST_F(SimulatedAdMobTest, LoadsSettleAfterLoadSecondsAsTheBehaviourSays) {
    const struct {
        const char* name;
        NetworkBehaviour behaviour;
        bool loaded;
        std::vector<Heard> heard;
    } cases[] = {
        {"ok", NetworkBehaviour{}, true, {{"loaded", 0.75}}},
        {"fail", Failing("Timeout"), false, {{"failed to load: Timeout", 0.75}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.behaviour);
        auto interstitial = admob->CreateInterstitial("interstitial-unit");
        auto rewarded = ListenedRewarded();
        interstitial->LoadAd(AdRequest{});
        rewarded->LoadAd(AdRequest{});

        RunTo(0.5);
        EXPECT_FALSE(interstitial->IsLoaded());
        EXPECT_FALSE(rewarded->IsLoaded());
        EXPECT_THAT(heard, IsEmpty());

        RunTo(2.0);
        EXPECT_EQ(interstitial->IsLoaded(), c.loaded);
        EXPECT_EQ(rewarded->IsLoaded(), c.loaded);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(admob->interstitialLoads(), 1);
        EXPECT_EQ(admob->rewardedLoads(), 1);
        EXPECT_THAT(display.shown, IsEmpty());
    }
}

// Shown at 1.0, the ad is due to close at 1.0 + 1.5 = 2.5. A reward is heard at the same time as
// the close but before it, so a game can still grant the reward ahead of its closing logic. Skip
// and Close sound the same to the game on this network.
TEST_F(SimulatedAdMobTest, ShownRewardedAdRewardsOnlyWhenItEndsInAReward) {
    const struct {
        NetworkBehaviour::Ending ending;
        std::vector<Heard> heard;
    } cases[] = {
        {NetworkBehaviour::Ending::Reward,
         {{"loaded", 0.75}, {"opening", 1.0}, {"reward 10.000000 coins", 2.5}, {"closed", 2.5}}},
        {NetworkBehaviour::Ending::Skip, {{"loaded", 0.75}, {"opening", 1.0}, {"closed", 2.5}}},
        {NetworkBehaviour::Ending::Close, {{"loaded", 0.75}, {"opening", 1.0}, {"closed", 2.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ending));
        Make(EndingIn(c.ending));
        auto ad = ListenedRewarded();
        ad->LoadAd(AdRequest{});
        RunTo(1.0);
        ad->Show();

        EXPECT_FALSE(ad->IsLoaded()) << "a shown ad is used up";
        EXPECT_TRUE(display.fullScreenUp);
        EXPECT_THAT(display.shown, ElementsAre(AdDisplay::Shown{"AdMob", "rewarded", 2.5}));
        // This is the last step before the close at 2.5, so an ad that ended early would be caught
        // here.
        RunTo(2.25);
        EXPECT_TRUE(display.fullScreenUp);
        RunTo(4.0);
        EXPECT_FALSE(display.fullScreenUp);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(admob->rewardedShows(), 1);
    }
}

// Tries to show in three states: never loaded at 0.0, loaded at 1.0 and used up at 3.0. Only the
// middle attempt reaches the screen. The refusals are heard at once, without waiting for a pump,
// and just from the rewarded handle, since the interstitial has no handlers attached.
TEST_F(SimulatedAdMobTest, ShowingAnAdThatIsNotLoadedDisplaysNothing) {
    Make(NetworkBehaviour{});
    auto interstitial = admob->CreateInterstitial("interstitial-unit");
    auto rewarded = ListenedRewarded();
    interstitial->Show();
    rewarded->Show();

    // A used-up ad is not loaded either.
    interstitial->LoadAd(AdRequest{});
    rewarded->LoadAd(AdRequest{});
    RunTo(1.0);
    interstitial->Show();
    rewarded->Show();
    RunTo(3.0);
    interstitial->Show();
    rewarded->Show();

    EXPECT_THAT(display.shown, ElementsAre(AdDisplay::Shown{"AdMob", "interstitial", 2.5},
                                           AdDisplay::Shown{"AdMob", "rewarded", 2.5}));
    EXPECT_EQ(heard, (std::vector<Heard>{{"failed to show: Ad is not ready", 0.0},
                                         {"loaded", 0.75},
                                         {"opening", 1.0},
                                         {"reward 10.000000 coins", 2.5},
                                         {"closed", 2.5},
                                         {"failed to show: Ad is not ready", 3.0}}));
    // The counters take in refused attempts too, so they read 3 although one ad of each kind was
    // displayed.
    EXPECT_EQ(admob->interstitialShows(), 3);
    EXPECT_EQ(admob->rewardedShows(), 3);
}

// The same handle is shown at 1.0 and loaded again at once. The new load settles at 1.75 while the
// first ad stays up until 2.5, so being loaded and being on screen are independent states. The
// list of units keeps a single entry because it grows with created handles, not with loads.
TEST_F(SimulatedAdMobTest, InterstitialStaysUpForAdSecondsAndReloadsInPlace) {
    Make(NetworkBehaviour{});
    auto ad = admob->CreateInterstitial("interstitial-unit");
    ad->LoadAd(AdRequest{});
    RunTo(1.0);
    ad->Show();
    ad->LoadAd(AdRequest{});  // the game reloads while the ad is still up

    RunTo(1.5);
    EXPECT_FALSE(ad->IsLoaded());
    RunTo(1.75);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_TRUE(display.fullScreenUp);
    RunTo(2.25);
    EXPECT_TRUE(display.fullScreenUp);
    RunTo(2.5);
    EXPECT_FALSE(display.fullScreenUp);
    EXPECT_EQ(admob->interstitialLoads(), 2);
    EXPECT_THAT(admob->interstitialUnits(), ElementsAre("interstitial-unit"));
}

// Drops the handles while their loads are still pending for 0.75. The weak pointer proves that the
// scheduled work holds no owning reference, and running to 2.0 proves that this work then has no
// effect. The banner's record stays readable after its handle is gone.
TEST_F(SimulatedAdMobTest, DroppedHandlesSettleIntoNothing) {
    Make(NetworkBehaviour{});
    auto interstitial = admob->CreateInterstitial("interstitial-unit");
    auto rewarded = ListenedRewarded();
    auto banner = admob->CreateBanner("banner-unit", AdSize::Banner, AdPosition::Bottom);
    interstitial->LoadAd(AdRequest{});
    rewarded->LoadAd(AdRequest{});
    banner->LoadAd(AdRequest{});
    std::weak_ptr<vendors::admob::RewardedAd> watch = rewarded;
    interstitial.reset();
    rewarded.reset();
    banner.reset();
    EXPECT_TRUE(watch.expired()) << "a pending load must not keep its handle alive";

    RunTo(2.0);
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_FALSE(display.bannerVisible);
    EXPECT_THAT(display.bannerNetwork, IsEmpty());
    EXPECT_FALSE(admob->banners()[0].loaded);
}

// The game replaces its rewarded handle with a fresh one while the shown ad is still up.
TEST_F(SimulatedAdMobTest, AShownAdOutlivesItsDroppedHandleUntilItCloses) {
    Make(NetworkBehaviour{});
    auto ad = ListenedRewarded();
    ad->LoadAd(AdRequest{});
    RunTo(1.0);
    ad->Show();
    std::weak_ptr<vendors::admob::RewardedAd> watch = ad;
    // Assigning the new handle releases the test's only owning reference to the shown ad. From
    // here until the close at 2.5 something inside the simulation has to keep it alive, or the
    // reward and the close would be lost.
    ad = admob->CreateRewardedAd("rewarded-unit");

    RunTo(4.0);
    EXPECT_EQ(heard,
              (std::vector<Heard>{
                  {"loaded", 0.75}, {"opening", 1.0}, {"reward 10.000000 coins", 2.5}, {"closed", 2.5}}));
    EXPECT_FALSE(display.fullScreenUp);
    EXPECT_TRUE(watch.expired()) << "the closed ad lets its handle go";
    EXPECT_THAT(admob->rewardedUnits(), ElementsAre("rewarded-unit", "rewarded-unit"));
}

// The other cases load and show without calling Initialize, so this network does not demand it
// first; the call is just recorded.
TEST_F(SimulatedAdMobTest, InitializeRecordsTheAppId) {
    Make(NetworkBehaviour{});
    EXPECT_FALSE(admob->initialised());
    admob->Initialize("ca-app-pub-1~2");
    EXPECT_TRUE(admob->initialised());
    EXPECT_EQ(admob->appId(), "ca-app-pub-1~2");
}

TEST_F(SimulatedAdMobTest, LoadedBannerAppearsByItselfAndTogglesUntilDestroyed) {
    Make(NetworkBehaviour{});
    auto banner = admob->CreateBanner("banner-unit", AdSize::Leaderboard, AdPosition::BottomLeft);
    // The reference is read again after each later step, so it follows the banner's live record
    // and not a snapshot.
    const auto& record = admob->banners().at(0);
    EXPECT_EQ(record.unitId, "banner-unit");
    EXPECT_EQ(record.size, AdSize::Leaderboard);
    EXPECT_EQ(record.position, AdPosition::BottomLeft);

    banner->LoadAd(AdRequest{});
    RunTo(0.5);
    EXPECT_FALSE(display.bannerVisible);
    RunTo(0.75);
    EXPECT_TRUE(record.loaded);
    EXPECT_TRUE(record.visible);
    EXPECT_EQ(display.bannerNetwork, "AdMob");
    EXPECT_TRUE(display.bannerVisible);

    banner->Hide();
    EXPECT_FALSE(record.visible);
    EXPECT_FALSE(display.bannerVisible);
    banner->Show();
    EXPECT_TRUE(display.bannerVisible);

    // Destroying is final: the later Show and LoadAd change nothing, and the load count stays at
    // 1.
    banner->Destroy();
    EXPECT_TRUE(record.destroyed);
    EXPECT_FALSE(display.bannerVisible);
    EXPECT_THAT(display.bannerNetwork, IsEmpty());
    banner->Show();
    banner->LoadAd(AdRequest{});
    RunTo(2.0);
    EXPECT_FALSE(display.bannerVisible);
    EXPECT_EQ(record.loads, 1);
}

// What was asked for last before the load settles decides whether the banner appears. In "hidden
// then shown" the Show cancels the earlier Hide, although neither had anything on screen to act on
// yet. The lambdas capture nothing, which lets them convert to the plain function pointer in the
// table.
TEST_F(SimulatedAdMobTest, BannerCallsBeforeTheLoadSettleAreKept) {
    const struct {
        const char* name;
        void (*before)(vendors::admob::BannerView&);
        bool visible;
    } cases[] = {
        {"hidden", [](vendors::admob::BannerView& b) { b.Hide(); }, false},
        {"hidden then shown",
         [](vendors::admob::BannerView& b) {
             b.Hide();
             b.Show();
         },
         true},
        {"destroyed", [](vendors::admob::BannerView& b) { b.Destroy(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(NetworkBehaviour{});
        auto banner = admob->CreateBanner("banner-unit", std::nullopt, AdPosition::Top);
        banner->LoadAd(AdRequest{});
        c.before(*banner);
        // Make has set now back to 0.0, so this runs to 1.0, one step past the load at 0.75.
        RunTo(now + 1.0);
        EXPECT_EQ(display.bannerVisible, c.visible);
        EXPECT_EQ(admob->banners()[0].visible, c.visible);
    }
}

// The explicit Show after the failed load matters: asking for visibility must not bring up a
// banner that has no ad.
TEST_F(SimulatedAdMobTest, BannerThatFailsToLoadNeverAppears) {
    Make(Failing("No fill"));
    auto banner = admob->CreateBanner("banner-unit", AdSize::Banner, AdPosition::Top);
    banner->LoadAd(AdRequest{});
    RunTo(1.0);
    banner->Show();
    EXPECT_FALSE(display.bannerVisible);
    EXPECT_THAT(display.bannerNetwork, IsEmpty());
    EXPECT_FALSE(admob->banners()[0].loaded);
}

}  // namespace
