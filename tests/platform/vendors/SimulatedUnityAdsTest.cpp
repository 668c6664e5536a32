/*
 * Tests the simulated Unity Ads SDK, which identifies ads by placement name and reports to
 * registered listener objects. The fixture's listener writes each callback with its time into the
 * heard list, so a case loads or shows placements, steps the clock with RunTo and compares the
 * whole list. The constructor already provides an initialised network with that listener attached;
 * cases that need another behaviour call Make again, and those about initialisation build their
 * own network. A load takes 0.75 s and an ad 1.5 s, so a placement shown at 1.0 finishes at 2.5.
 */
#include "platform/vendors/SimulatedUnityAds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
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
using vendors::unityads::ShowResult;
using vendorstest::Heard;

// Writes every event down with the time it came at; `onEvent` lets a case act from inside one.
class RecordingListener final : public vendors::unityads::Listener {
  public:
    // Keeps references to the clock and the list, not copies, so it reads the time at the moment
    // of each event. Fresh assigns to both in place, which keeps the references good when Make
    // runs again.
    RecordingListener(std::string name, const double& now, std::vector<Heard>& heard)
        : name_(std::move(name)), now_(now), heard_(heard) {}

    void OnUnityAdsReady(const std::string& placementId) override { Hear("ready " + placementId); }
    void OnUnityAdsDidError(const std::string& message) override { Hear("error " + message); }
    void OnUnityAdsDidStart(const std::string& placementId) override { Hear("start " + placementId); }
    void OnUnityAdsDidFinish(const std::string& placementId, ShowResult result) override {
        Hear("finish " + placementId + " " + vendors::unityads::ToString(result));
    }

    std::function<void()> onEvent;

  private:
    // An empty name adds no prefix, so the fixture's own listener writes "ready video" where one
    // named "second" writes "second: ready video".
    void Hear(const std::string& what) {
        heard_.push_back({name_.empty() ? what : name_ + ": " + what, now_});
        // Runs after the event is written down, so whatever the hook does cannot keep this
        // listener's own entry out of the list.
        if (onEvent) onEvent();
    }

    std::string name_;
    const double& now_;
    std::vector<Heard>& heard_;
};

// Quarter-second steps land exactly on the odd-length load (0.75 s) and ad (1.5 s).
class SimulatedUnityAdsTest : public vendorstest::SimulatedAdTest {
  protected:
    // The body runs once the base class and the members exist, so Make can already register the
    // listener.
    SimulatedUnityAdsTest() { Make(NetworkBehaviour{}); }

    // A fresh, initialised network with the listener registered, on a fresh clock and screen.
    void Make(NetworkBehaviour behaviour) {
        // The old network is destroyed before Fresh overwrites the scheduler and screen it was
        // built on.
        unity.reset();
        behaviour = Fresh(behaviour, 0.75, 1.5);
        unity = std::make_unique<vendors::SimulatedUnityAds>(scheduler, behaviour, display);
        unity->Initialize("1234567", false);
        unity->AddListener(listener);
    }

    // Declared before unity and therefore destroyed after it, so the network never outlives the
    // listener registered with it.
    RecordingListener listener{"", now, heard};
    std::unique_ptr<vendors::SimulatedUnityAds> unity;
};

// Both placements settle in the same step at 0.75 and report in the order they were requested. A
// failure carries the placement in brackets after the configured message. A placement that was
// never loaded is not ready, whatever the others do.
TEST_F(SimulatedUnityAdsTest, LoadsSettleAfterLoadSecondsAsTheBehaviourSays) {
    NetworkBehaviour failing;
    failing.loads = false;
    failing.failMessage = "Timeout";
    const struct {
        const char* name;
        NetworkBehaviour behaviour;
        bool ready;
        std::vector<Heard> heard;
    } cases[] = {
        {"ok", NetworkBehaviour{}, true, {{"ready video", 0.75}, {"ready rewardedVideo", 0.75}}},
        {"fail", failing, false, {{"error Timeout (video)", 0.75}, {"error Timeout (rewardedVideo)", 0.75}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.behaviour);
        unity->Load("video");
        unity->Load("rewardedVideo");
        RunTo(0.5);
        EXPECT_FALSE(unity->IsReady("video"));
        EXPECT_THAT(heard, IsEmpty());
        RunTo(2.0);
        EXPECT_EQ(unity->IsReady("video"), c.ready);
        EXPECT_EQ(unity->IsReady("rewardedVideo"), c.ready);
        EXPECT_FALSE(unity->IsReady("other"));
        EXPECT_EQ(heard, c.heard);
        EXPECT_THAT(unity->loadRequests(), ElementsAre("video", "rewardedVideo"));
    }
}

TEST_F(SimulatedUnityAdsTest, LoadBeforeInitializeFailsAtOnce) {
    // Replaces the initialised network made by the constructor with one on which Initialize was
    // never called. The error is heard at 0.0, within Load itself, and running to 2.0 shows that
    // nothing was scheduled behind it.
    unity = std::make_unique<vendors::SimulatedUnityAds>(scheduler, NetworkBehaviour{}, display);
    unity->AddListener(listener);
    unity->Load("video");
    RunTo(2.0);
    EXPECT_EQ(heard, (std::vector<Heard>{{"error Unity Ads is not initialized", 0.0}}));
    EXPECT_FALSE(unity->IsReady("video"));
    EXPECT_FALSE(unity->initialised());
}

// The ending reaches the game as the result of the finish callback, so here Skip and Close can be
// told apart: a closed ad reports "Failed". Ready, start and finish are heard at 0.75, 1.0 and
// 2.5.
TEST_F(SimulatedUnityAdsTest, ShownPlacementFinishesAfterAdSecondsWithTheBehavioursEnding) {
    const struct {
        NetworkBehaviour::Ending ending;
        const char* result;
    } cases[] = {
        {NetworkBehaviour::Ending::Reward, "Finished"},
        {NetworkBehaviour::Ending::Skip, "Skipped"},
        {NetworkBehaviour::Ending::Close, "Failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        NetworkBehaviour behaviour;
        behaviour.ending = c.ending;
        Make(behaviour);
        unity->Load("rewardedVideo");
        RunTo(1.0);
        unity->Show("rewardedVideo");

        EXPECT_FALSE(unity->IsReady("rewardedVideo")) << "a shown placement is used up";
        EXPECT_TRUE(display.fullScreenUp);
        EXPECT_THAT(display.shown, ElementsAre(AdDisplay::Shown{"Unity", "rewarded", 2.5}));
        RunTo(2.25);
        EXPECT_TRUE(display.fullScreenUp);
        RunTo(4.0);
        EXPECT_FALSE(display.fullScreenUp);
        EXPECT_EQ(heard, (std::vector<Heard>{{"ready rewardedVideo", 0.75},
                                             {"start rewardedVideo", 1.0},
                                             {std::string("finish rewardedVideo ") + c.result, 2.5}}));
    }
}

// Show without a placement acts on "video" and counts in two places, as a default show and as a
// show of that placement. The screen records "video" as an interstitial, while "rewardedVideo" is
// recorded as rewarded.
TEST_F(SimulatedUnityAdsTest, DefaultShowIsTheVideoInterstitial) {
    unity->Load("video");
    RunTo(1.0);
    unity->Show();
    RunTo(3.0);
    EXPECT_THAT(display.shown, ElementsAre(AdDisplay::Shown{"Unity", "interstitial", 2.5}));
    EXPECT_EQ(heard, (std::vector<Heard>{
                         {"ready video", 0.75}, {"start video", 1.0}, {"finish video Finished", 2.5}}));
    EXPECT_EQ(unity->defaultShows(), 1);
    EXPECT_EQ(unity->showCount("video"), 1);
}

// Both errors are heard at the moment of the call, at 0.0 and 1.0. Refused attempts are still
// counted, hence the 2 at the end although nothing was displayed.
TEST_F(SimulatedUnityAdsTest, ShowingAPlacementThatIsNotReadyIsAnError) {
    unity->Show("rewardedVideo");
    unity->Load("video");  // another placement being ready does not help
    RunTo(1.0);
    unity->Show("rewardedVideo");
    RunTo(3.0);
    EXPECT_EQ(heard, (std::vector<Heard>{{"error Placement rewardedVideo is not ready", 0.0},
                                         {"ready video", 0.75},
                                         {"error Placement rewardedVideo is not ready", 1.0}}));
    EXPECT_THAT(display.shown, IsEmpty());
    EXPECT_FALSE(display.fullScreenUp);
    EXPECT_EQ(unity->showCount("rewardedVideo"), 2);
}

TEST_F(SimulatedUnityAdsTest, EveryRegisteredListenerHearsEachEventOnce) {
    RecordingListener second{"second", now, heard};
    RecordingListener third{"third", now, heard};
    unity->AddListener(second);
    // Registering the same listener twice has no further effect: it hears the event once and
    // counts once.
    unity->AddListener(second);
    unity->AddListener(third);
    // A listener that unregisters a later one from inside an event keeps it from hearing that event.
    listener.onEvent = [&] { unity->RemoveListener(third); };

    unity->Load("video");
    RunTo(1.0);
    // The fixture's listener was registered first, so it hears the event first and removes "third"
    // before its turn comes.
    EXPECT_EQ(heard, (std::vector<Heard>{{"ready video", 0.75}, {"second: ready video", 0.75}}));
    EXPECT_EQ(unity->listenerCount(), 2u);

    // Takes out the other local listener before the body ends; the network is a fixture member and
    // outlives both locals. The reload starts at 1.0 and settles at 1.75, when the hook removes
    // "third" a second time without effect.
    unity->RemoveListener(second);
    unity->Load("video");
    RunTo(2.0);
    EXPECT_EQ(heard.back(), (Heard{"ready video", 1.75}));
    EXPECT_EQ(heard.size(), 3u);
}

// At destruction an ad is on screen until 2.5 and a load of "video" is due at 1.75. Neither may
// call the listener afterwards, though the screen is still cleared.
TEST_F(SimulatedUnityAdsTest, PendingWorkOfADestroyedSdkIsDropped) {
    unity->Load("video");
    unity->Load("rewardedVideo");
    RunTo(1.0);
    unity->Show("rewardedVideo");
    unity->Load("video");
    heard.clear();
    unity.reset();
    RunTo(3.0);
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_FALSE(display.fullScreenUp) << "the ad on screen still goes away";
}

TEST_F(SimulatedUnityAdsTest, InitializeRecordsTheGameIdAndTestMode) {
    unity = std::make_unique<vendors::SimulatedUnityAds>(scheduler, NetworkBehaviour{}, display);
    // The id and the mode both differ from those Make passes, so values left over from the
    // fixture's network could not satisfy the checks.
    unity->Initialize("7654321", true);
    EXPECT_TRUE(unity->initialised());
    EXPECT_EQ(unity->gameId(), "7654321");
    EXPECT_TRUE(unity->testMode());
}

// The recorded finish lines are built from these names. EXPECT_STREQ compares the characters,
// where EXPECT_EQ on C strings would compare addresses.
TEST(UnityAdsShowResultTest, NamesEveryResult) {
    EXPECT_STREQ(vendors::unityads::ToString(ShowResult::Failed), "Failed");
    EXPECT_STREQ(vendors::unityads::ToString(ShowResult::Skipped), "Skipped");
    EXPECT_STREQ(vendors::unityads::ToString(ShowResult::Finished), "Finished");
}

}  // namespace
