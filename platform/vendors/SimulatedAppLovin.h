#pragma once
// AppLovin without a phone: deterministic loads and shows driven by a NetworkBehaviour, on the
// frame clock of an AdScheduler. Every ad event is one text handed to `deliver` with the name of
// the listener object, on the main thread (from a scheduler pump, or within the call that caused
// it). Events raised before a listener is named are dropped, as the real SDK has nowhere to send
// them. Calls before InitializeSdk, and shows with nothing loaded, have no effect; ignoredCalls()
// keeps them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/vendors/AppLovin.h"
#include "platform/vendors/SimulatedNetwork.h"

namespace vendors {

class SimulatedAppLovin final : public applovin::AppLovin, private SimulatedNetwork {
  public:
    using Deliver = std::function<void(const std::string& objectName, const std::string& text)>;

    // What a rewarded ad that ends with a reward grants.
    static constexpr int kRewardAmount = 10;
    static constexpr const char* kRewardCurrency = "coins";

    struct Delivery {
        std::string objectName;
        std::string text;
        bool operator==(const Delivery&) const = default;
    };
    struct BannerPosition {
        float x;
        float y;
        bool operator==(const BannerPosition&) const = default;
    };
    // Where ShowAd() puts a banner that was never given a position.
    static constexpr BannerPosition kDefaultBannerPosition{applovin::CENTER, applovin::BOTTOM};
    // The width of a banner shown before SetAdWidth.
    static constexpr int kDefaultBannerWidth = 320;

    SimulatedAppLovin(AdScheduler& scheduler, NetworkBehaviour behaviour, AdDisplay& display,
                      Deliver deliver);

    // Sends the text as the message "onAppLovinEventReceived" to the active scene object of that
    // name in the current engine; nothing happens when there is no engine or no such object.
    static void SendToSceneObject(const std::string& objectName, const std::string& text);

    void SetSdkKey(const std::string& sdkKey) override { sdkKey_ = sdkKey; }
    void InitializeSdk() override { MarkInitialised(); }
    void PreloadInterstitial() override;
    bool HasPreloadedInterstitial() const override { return interstitialReady_; }
    void ShowInterstitial() override;
    void LoadRewardedInterstitial() override;
    bool IsIncentInterstitialReady() const override { return rewardedReady_; }
    void ShowRewardedInterstitial() override;
    void SetUnityAdListener(const std::string& gameObjectName) override { listener_ = gameObjectName; }
    void SetAdWidth(int width) override;
    void ShowAd(float x, float y) override;
    void ShowAd() override;
    void HideAd() override;

    // For tests and the headless report.
    using SimulatedNetwork::ignoredCalls;
    using SimulatedNetwork::initialised;
    const std::string& sdkKey() const { return sdkKey_; }
    const std::string& listener() const { return listener_; }
    int interstitialLoads() const { return interstitialLoads_; }
    int interstitialShows() const { return interstitialShows_; }
    int rewardedLoads() const { return rewardedLoads_; }
    int rewardedShows() const { return rewardedShows_; }
    const std::vector<Delivery>& delivered() const { return delivered_; }
    const std::vector<std::string>& dropped() const { return dropped_; }  // raised with no listener
    std::optional<int> adWidth() const { return adWidth_; }
    const std::vector<BannerPosition>& bannerShows() const { return bannerShows_; }  // every ShowAd
    int bannerHides() const { return bannerHides_; }

  private:
    void Send(const std::string& text);
    void EndRewarded();
    void ShowBannerAt(BannerPosition position);

    Deliver deliver_;
    std::string sdkKey_;
    std::string listener_;
    bool interstitialReady_ = false;
    bool rewardedReady_ = false;
    int interstitialLoads_ = 0;
    int interstitialShows_ = 0;
    int rewardedLoads_ = 0;
    int rewardedShows_ = 0;
    std::vector<Delivery> delivered_;
    std::vector<std::string> dropped_;

    std::optional<int> adWidth_;
    std::optional<BannerPosition> bannerPosition_;
    std::vector<BannerPosition> bannerShows_;
    int bannerHides_ = 0;
};

}  // namespace vendors
