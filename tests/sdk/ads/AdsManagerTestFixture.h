#pragma once
// An ads manager outside any scene load, past its first frame's download, configured by a
// document that gives every network an id, with the simulated networks of the SDK test world
// behind it; the lines of the manager, the rewards it delivers and the game clock at hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/Json.h"
#include "sdk/SdkTestFixture.h"
#include "sdk/ads/AdMediationServerController.h"
#include "sdk/ads/MarloAdsManager.h"
#include "sdk/crosspromo/CrossPromoInterstitial.h"
#include "sdk/crosspromo/CrossPromotionServerController.h"

namespace adstest {

using sdktest::Line;

// A line of the manager, information channel.
inline Line Ads(const std::string& text) {
    return sdktest::Info("MarloLogsManager: MarloAdsManager: " + text);
}
inline Line AdsError(const std::string& text) {
    return sdktest::Error("MarloLogsManager: MarloAdsManager: " + text);
}
inline const Line kRewardedAlert =
    sdktest::Info("NativeAlert: Rewarded video not available, Try again later.");
// A line of the placement walk of a show.
inline Line Interstitial(const std::string& text) {
    return Ads("ShowInterstitial(): " + text);
}
inline Line Rewarded(const std::string& text) {
    return Ads("ShowRewardedVideo(): " + text);
}
inline const Line kInterstitialFound = Interstitial("PlaceholderName GamePlayComplete Found");
inline const Line kRewardedFound = Rewarded("PlaceholderName MainMenuRewarded Found");

inline const char* const kAdIds = R"("AdIDs": {
    "AdmobAppID": "admob-app", "AdmobBannerID": "admob-banner", "AdmobInterstitialID": "admob-inter",
    "AdmobRewardedID": "admob-rewarded", "UnityAppID": "unity-game", "ISAPPID": "is-key",
    "AppLovinSDKKey": "al-key"})";

// The "placeholder" object of one section with one placement and its networks, given as JSON
// strings ("\"Admob\", \"Unity\"").
inline std::string Section(const std::string& placement, const std::string& networks) {
    return R"({"placeholder": {")" + placement + R"(": {"Network": [)" + networks + "]}}}";
}

class AdsManagerTest : public sdktest::SdkTest {
  protected:
    // The manager downloads on its first frame. That download must end before a test configures
    // the manager, or its outcome (no document on the server, none shipped: ads off) would land
    // in the middle of the test.
    AdsManagerTest() {
        StepUntilTransfersHandled();
        logSink.Clear();
    }

    // Applies an enabling document with every network's id and `adType` (TestMode as told), which
    // starts the networks; then lets their first loads settle and forgets every line so far.
    void Configure(const std::string& adType, bool testMode = false) {
        Apply(R"({"AllEnabled": true, "TestMode": )" + std::string(testMode ? "true" : "false") + ", " +
              kAdIds + R"(, "AdType": )" + adType + "}");
        engine.RunFor(1.0);
        logSink.Clear();
    }

    void Apply(const std::string& document) {
        const auto parsed = services::JsonValue::Parse(document);
        ASSERT_TRUE(parsed) << "the test's own document must parse: " << document;
        AdMediationServerController::Instance().populateMarloAdsParamsFromResponse(*parsed, manager);
    }

    // The cross-promotion interstitial, started and handed one promoted app's picture as the
    // catalogue download would hand it: loaded from then on, for two shows.
    CrossPromoInterstitial& LoadedCrossPromo() {
        auto& promo =
            engine.CreateGameObject("CrossPromoInterstitialCanvas").AddComponent<CrossPromoInterstitial>();
        engine.Step(kFrame);
        CrossPromotionServerController::_onInterstitialLoaded.Raise(
            std::vector<AppDetails>{{"https://store.example/app", "com.example.other", nullptr}});
        return promo;
    }

    // A callback that records each call as "<name>: <adState> <adTag>".
    OnRewardedComplete Recorder(const std::string& name) {
        return [this, name](const std::string& adState, const std::string& adTag) {
            rewards.push_back(name + ": " + adState + " " + adTag);
        };
    }
    static std::string Reward(const std::string& name) {
        return name + ": incentivized_result_complete Marlo_rewardedReceiveReward";
    }

    // The lines so far that hold `piece`; every line is forgotten.
    std::vector<Line> LinesOf(const std::string& piece) {
        std::vector<Line> found;
        for (const Line& line : TakeLines())
            if (line.text.find(piece) != std::string::npos) found.push_back(line);
        return found;
    }

    // Runs frames until `seconds` of game-clock time have passed since `since`.
    void RunUntil(double since, double seconds) {
        while (engine.clock().time < since + seconds - 1e-9)
            engine.Step(kFrame);
    }

    MarloAdsManager& manager = MakeManager();
    std::vector<std::string> rewards;
};

}  // namespace adstest
