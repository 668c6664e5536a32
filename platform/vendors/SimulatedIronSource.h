#pragma once
// IronSource without a phone: deterministic loads and shows driven by a NetworkBehaviour, on the
// frame clock of an AdScheduler. Like the real SDK it keeps one rewarded video loaded by itself,
// from Init on and again after every show. A rewarded load that fails leaves the video unavailable
// and raises nothing: availability only changes, and is only reported, when a video arrives.
// Calls before Init, and an interstitial show with none ready, have no effect; ignoredCalls() keeps them.
#include <string>
#include <vector>

#include "platform/vendors/IronSource.h"
#include "platform/vendors/SimulatedNetwork.h"

namespace vendors {

class SimulatedIronSource final : public ironsource::IronSource, private SimulatedNetwork {
  public:
    // The error code of a failed interstitial load and of a rewarded show with no video.
    static constexpr int kNoFillCode = 509;
    static constexpr int kBannerFailCode = 606;
    static constexpr const char* kRewardedPlacement = "DefaultRewardedVideo";

    struct BannerRequest {
        ironsource::BannerSize size;
        ironsource::BannerPosition position;
        bool operator==(const BannerRequest&) const = default;
    };

    SimulatedIronSource(AdScheduler& scheduler, NetworkBehaviour behaviour, AdDisplay& display);

    void Init(const std::string& appKey) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable_; }
    void ShowRewardedVideo() override;
    void LoadBanner(ironsource::BannerSize size, ironsource::BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    // For tests and the headless report.
    using SimulatedNetwork::ignoredCalls;
    using SimulatedNetwork::initialised;
    const std::string& appKey() const { return appKey_; }
    int interstitialLoads() const { return interstitialLoads_; }
    int interstitialShows() const { return interstitialShows_; }
    int rewardedLoads() const { return rewardedLoads_; }  // the SDK's own loads
    int rewardedShows() const { return rewardedShows_; }
    const std::vector<BannerRequest>& bannerLoads() const { return bannerLoads_; }
    bool bannerLoaded() const { return bannerLoaded_; }

  private:
    void LoadRewardedVideo();
    void EndRewardedVideo();
    void ShowBannerIfWanted();

    std::string appKey_;
    bool interstitialReady_ = false;
    bool rewardedAvailable_ = false;
    int interstitialLoads_ = 0;
    int interstitialShows_ = 0;
    int rewardedLoads_ = 0;
    int rewardedShows_ = 0;

    std::vector<BannerRequest> bannerLoads_;
    bool bannerLoaded_ = false;
    bool bannerHidden_ = false;  // the game's wish, kept while the banner loads
    int bannerGeneration_ = 0;   // a destroyed banner's pending load must not bring it back
};

}  // namespace vendors
