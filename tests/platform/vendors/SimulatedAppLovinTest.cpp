/*
 * Drives the simulated AppLovin SDK through its calls and checks the text messages it sends to a
 * named listener object, along with the screen and the SDK's own logs. Most cases use MakeStarted,
 * which sets the key, initialises and names the listener; those about calls made too early use
 * Make and do these steps themselves or leave them out. Texts travel through a delivery function
 * that normally appends to received, and one case swaps in the delivery to a real scene object.
 * Time moves through single pumps with At, so a case names just the moments that matter.
 */
#include "platform/vendors/SimulatedAppLovin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SimulatedAdTest.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using vendors::AdDisplay;
using vendors::NetworkBehaviour;
using vendors::SimulatedAppLovin;
using Ending = NetworkBehaviour::Ending;
using Delivery = SimulatedAppLovin::Delivery;

// Both lengths are exact in binary, so sums such as kLoad + kAd = 2.5 can be compared for equality
// with the closing time that the display records.
constexpr double kLoad = 0.5;
constexpr double kAd = 2.0;

class SimulatedAppLovinTest : public vendorstest::SimulatedAdTest {
  protected:
    // An empty deliver selects the recording function below. A case that passes its own function
    // gets no entries in received and has to look for the texts where that function puts them.
    void Make(NetworkBehaviour behaviour, SimulatedAppLovin::Deliver deliver = {}) {
        behaviour = Fresh(behaviour, kLoad, kAd);
        received.clear();
        if (!deliver) {
            deliver = [this](const std::string& object, const std::string& text) {
                received.push_back({object, text});
            };
        }
        sdk = std::make_unique<SimulatedAppLovin>(scheduler, behaviour, display, std::move(deliver));
    }
    // As the ads manager starts it.
    void MakeStarted(NetworkBehaviour behaviour = {}, SimulatedAppLovin::Deliver deliver = {}) {
        Make(behaviour, std::move(deliver));
        sdk->SetSdkKey("sdk-key");
        sdk->InitializeSdk();
        sdk->SetUnityAdListener("AdsManager");
    }
    // The texts that reached the listener.
    std::vector<std::string> Texts() const {
        // Checks the addressee while collecting, so each call also proves that no text went to
        // another object. The expectation is not fatal, and the list is returned whole even when a
        // name is wrong.
        std::vector<std::string> texts;
        for (const auto& delivery : received) {
            EXPECT_EQ(delivery.objectName, "AdsManager");
            texts.push_back(delivery.text);
        }
        return texts;
    }

    std::unique_ptr<SimulatedAppLovin> sdk;
    std::vector<Delivery> received;
};

// Loading settles at 0.5 and the ad closes at 2.5. The displayed text arrives during
// ShowInterstitial itself, without another pump, and the ad stops being preloaded at that same
// moment. The pump at 2.4 guards against a close that comes early.
TEST_F(SimulatedAppLovinTest, InterstitialTextsInOrder) {
    MakeStarted();
    EXPECT_EQ(sdk->sdkKey(), "sdk-key");
    EXPECT_TRUE(sdk->initialised());
    sdk->PreloadInterstitial();
    At(kLoad);
    EXPECT_TRUE(sdk->HasPreloadedInterstitial());
    sdk->ShowInterstitial();
    EXPECT_FALSE(sdk->HasPreloadedInterstitial());
    EXPECT_THAT(Texts(), ElementsAre("LOADEDINTER", "DISPLAYEDINTER"));
    EXPECT_THAT(display.shown, ElementsAre(AdDisplay::Shown{"AppLovin", "interstitial", kLoad + kAd}));
    EXPECT_TRUE(display.fullScreenUp);
    At(kLoad + kAd - 0.1);
    EXPECT_EQ(Texts().size(), 2u);
    At(kLoad + kAd);
    EXPECT_THAT(Texts(), ElementsAre("LOADEDINTER", "DISPLAYEDINTER", "HIDDENINTER"));
    EXPECT_FALSE(display.fullScreenUp);
    // The SDK's own log of deliveries has to match, in content and order, what the delivery
    // function was given.
    EXPECT_EQ(sdk->delivered(), received);
}

// The verdict on the reward comes before the hidden text, though both fall due in the same pump at
// 2.5. Reward sends the amount and currency joined by bars, Skip sends a rejection, and Close
// sends no verdict at all, so a listener cannot count on getting one before the ad hides.
TEST_F(SimulatedAppLovinTest, RewardedTextsFollowTheEnding) {
    const struct {
        Ending ending;
        std::vector<std::string> texts;
    } cases[] = {
        {Ending::Reward,
         {"LOADEDREWARDED", "DISPLAYEDREWARDED", "REWARDAPPROVEDINFO|10|coins", "HIDDENREWARDED"}},
        {Ending::Skip, {"LOADEDREWARDED", "DISPLAYEDREWARDED", "REWARDREJECTED", "HIDDENREWARDED"}},
        {Ending::Close, {"LOADEDREWARDED", "DISPLAYEDREWARDED", "HIDDENREWARDED"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ending));
        MakeStarted({.ending = c.ending});
        sdk->LoadRewardedInterstitial();
        At(kLoad);
        EXPECT_TRUE(sdk->IsIncentInterstitialReady());
        sdk->ShowRewardedInterstitial();
        EXPECT_FALSE(sdk->IsIncentInterstitialReady());
        EXPECT_THAT(display.shown, ElementsAre(AdDisplay::Shown{"AppLovin", "rewarded", kLoad + kAd}));
        At(kLoad + kAd);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_FALSE(display.fullScreenUp);
    }
}

// A failed load is reported to the listener, but showing without an ad is not: it sends no text
// and is only noted in ignoredCalls. The two failures arrive in the order in which the loads were
// requested.
TEST_F(SimulatedAppLovinTest, FailedLoadsLeaveNothingToShow) {
    MakeStarted({.loads = false});
    sdk->PreloadInterstitial();
    sdk->LoadRewardedInterstitial();
    At(kLoad);
    EXPECT_FALSE(sdk->HasPreloadedInterstitial());
    EXPECT_FALSE(sdk->IsIncentInterstitialReady());
    sdk->ShowInterstitial();
    sdk->ShowRewardedInterstitial();
    At(kLoad + kAd);
    EXPECT_THAT(Texts(), ElementsAre("LOADINTERFAILED", "LOADREWARDEDFAILED"));
    EXPECT_THAT(display.shown, IsEmpty());
    EXPECT_THAT(sdk->ignoredCalls(), ElementsAre("ShowInterstitial", "ShowRewardedInterstitial"));
}

// The listener is named up front, so the empty list of texts can be blamed on the missing
// initialisation and not on a missing addressee. The pump at 0.5 shows that the early loads were
// not queued for later either.
TEST_F(SimulatedAppLovinTest, CallsBeforeInitialisationDoNothing) {
    Make({});
    sdk->SetUnityAdListener("AdsManager");
    sdk->PreloadInterstitial();
    sdk->LoadRewardedInterstitial();
    sdk->ShowAd(vendors::applovin::LEFT, vendors::applovin::TOP);
    At(kLoad);
    EXPECT_THAT(received, IsEmpty());
    EXPECT_FALSE(sdk->HasPreloadedInterstitial());
    EXPECT_FALSE(display.bannerVisible);
    EXPECT_THAT(sdk->ignoredCalls(),
                ElementsAre("PreloadInterstitial", "LoadRewardedInterstitial", "ShowAd"));
}

// The ads manager asks for its first ads before it names the listener; only what settles before
// the name is known is lost.
TEST_F(SimulatedAppLovinTest, EventsWithoutAListenerAreDropped) {
    Make({});
    sdk->SetSdkKey("sdk-key");
    sdk->InitializeSdk();
    sdk->PreloadInterstitial();
    // The interstitial settles here with nobody to tell, so its text ends up in dropped. The
    // rewarded load requested next is due at 0.5 + 0.5 = 1.0, by which time the listener has a
    // name. The listener is thus looked up when a text is sent, not when the load is requested.
    At(kLoad);
    sdk->LoadRewardedInterstitial();
    sdk->SetUnityAdListener("AdsManager");
    At(2 * kLoad);
    EXPECT_THAT(sdk->dropped(), ElementsAre("LOADEDINTER"));
    EXPECT_THAT(Texts(), ElementsAre("LOADEDREWARDED"));
    EXPECT_EQ(sdk->listener(), "AdsManager");
}

// Banners on this network need no load: each ShowAd takes effect without a pump. Place and width
// are remembered apart from visibility, so ShowAd without arguments after HideAd comes back at
// LEFT, TOP with width 468.
TEST_F(SimulatedAppLovinTest, BannerShowsWhereAndAsWideAsAsked) {
    using namespace vendors::applovin;
    MakeStarted();
    sdk->ShowAd();  // never positioned: the SDK's default place and width
    EXPECT_EQ(display.bannerAsk, vendors::BannerAsk(vendors::AppLovinBannerAsk{CENTER, BOTTOM, 320}));

    sdk->SetAdWidth(468);
    sdk->ShowAd(LEFT, TOP);
    EXPECT_EQ(sdk->adWidth(), 468);
    EXPECT_EQ(display.bannerNetwork, "AppLovin");
    EXPECT_TRUE(display.bannerVisible);
    EXPECT_EQ(display.bannerAsk, vendors::BannerAsk(vendors::AppLovinBannerAsk{LEFT, TOP, 468}));

    sdk->HideAd();
    EXPECT_FALSE(display.bannerVisible);
    EXPECT_EQ(sdk->bannerHides(), 1);
    sdk->ShowAd();
    EXPECT_TRUE(display.bannerVisible);
    EXPECT_EQ(display.bannerAsk, vendors::BannerAsk(vendors::AppLovinBannerAsk{LEFT, TOP, 468}));
    using Position = SimulatedAppLovin::BannerPosition;
    // One entry is kept for each ShowAd call, holding the place in force at that call, whether it
    // was passed in or remembered.
    EXPECT_THAT(sdk->bannerShows(),
                ElementsAre(Position{CENTER, BOTTOM}, Position{LEFT, TOP}, Position{LEFT, TOP}));
}

// Leaves two things pending when the SDK goes: a rewarded ad due to close at 2.5 and a load due at
// 1.0.
TEST_F(SimulatedAppLovinTest, PendingWorkOfADestroyedSdkIsDropped) {
    MakeStarted();
    sdk->LoadRewardedInterstitial();
    At(kLoad);
    sdk->ShowRewardedInterstitial();
    sdk->PreloadInterstitial();
    // Clears the texts of the finished load and of the display, so that whatever is found later
    // came after the destruction.
    received.clear();
    sdk.reset();
    At(kLoad + kAd);
    EXPECT_THAT(received, IsEmpty()) << "no load, reward or hide";
    EXPECT_FALSE(display.fullScreenUp) << "the ad on screen still goes away";
}

// What the composition root wires: the texts arrive as messages on the named scene object.
class AppLovinReceiver : public engine::Component {
    // The macro has to declare StaticType, which is defined below the class.
    POUNCE_COMPONENT(AppLovinReceiver)
  public:
    void onAppLovinEventReceived(const std::string& ev) { texts.push_back(ev); }
    std::vector<std::string> texts;
};

const engine::ComponentType& AppLovinReceiver::StaticType() {
    // The type is built once, on the first call. The string is the name under which the method can
    // be reached by message, so the scene case works only while it matches the name that
    // SendToSceneObject uses.
    static const auto type =
        engine::TypeBuilder<AppLovinReceiver>("AppLovinReceiver")
            .Message("onAppLovinEventReceived", &AppLovinReceiver::onAppLovinEventReceived)
            .Build();
    return type;
}

TEST_F(SimulatedAppLovinTest, SceneObjectReceivesTheTexts) {
    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet{.log = &logSink};
    // The services are put in place before the engine is created, and because locals are destroyed
    // in reverse order they also outlast it.
    services::ScopedServices scopedServices(serviceSet);
    engine::Engine engine;
    auto& receiver = engine.CreateGameObject("AdsManager").AddComponent<AppLovinReceiver>();
    // Carries the same component under another object name, so its empty list shows that texts are
    // routed by object name and not broadcast to every receiver.
    auto& bystander = engine.CreateGameObject("Other").AddComponent<AppLovinReceiver>();

    MakeStarted({}, &SimulatedAppLovin::SendToSceneObject);
    sdk->LoadRewardedInterstitial();
    At(kLoad);
    sdk->ShowRewardedInterstitial();
    At(kLoad + kAd);
    EXPECT_THAT(receiver.texts, ElementsAre("LOADEDREWARDED", "DISPLAYEDREWARDED",
                                            "REWARDAPPROVEDINFO|10|coins", "HIDDENREWARDED"));
    EXPECT_THAT(bystander.texts, IsEmpty());
}

}  // namespace
