#pragma once
// AdMob without a phone: loads settle and shown ads close on the ad scheduler, as the network's
// behaviour says, and whatever goes on screen is put on the ad display. It keeps a record of what
// the game asked of it, for tests.
//
// A load settles loadSeconds later: loaded (rewarded: OnAdLoaded) or not (rewarded:
// OnAdFailedToLoad(failMessage)); interstitials raise nothing. A show of a loaded ad uses it up
// (IsLoaded turns false); a rewarded ad raises OnAdOpening at once and, adSeconds later,
// OnUserEarnedReward({10, "coins"}) when the behaviour ends in a reward, then OnAdClosed. A rewarded
// show of an ad that is not loaded raises OnAdFailedToShow("Ad is not ready"); an interstitial one does
// nothing. A loaded banner appears unless it was hidden or destroyed.
//
// Handles may be dropped at any time: a pending load of a dropped handle settles into nothing. An ad
// on screen keeps its handle alive until it closes, as the real SDK holds the ad it presents, so a
// game that replaces its handle during a show still hears the reward and the close.
// The scheduler and the display must outlive the SDK and its handles.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vendors/AdMob.h"
#include "platform/vendors/SimulatedNetwork.h"

namespace vendors {

class SimulatedAdMob final : public admob::MobileAds {
  public:
    struct BannerRecord {
        std::string unitId;
        std::optional<admob::AdSize> size;
        admob::AdPosition position = admob::AdPosition::Top;
        int loads = 0;  // loads requested
        bool loaded = false;
        bool visible = false;
        bool destroyed = false;
    };

    SimulatedAdMob(AdScheduler& scheduler, NetworkBehaviour behaviour, AdDisplay& display);

    void Initialize(const std::string& appId) override;
    std::shared_ptr<admob::InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<admob::RewardedAd> CreateRewardedAd(const std::string& unitId) override;
    std::shared_ptr<admob::BannerView> CreateBanner(const std::string& unitId,
                                                    std::optional<admob::AdSize> size,
                                                    admob::AdPosition position) override;

    bool initialised() const;
    const std::string& appId() const;
    // Unit ids in the order their ads were created; loads and shows are requests over all handles.
    const std::vector<std::string>& interstitialUnits() const;
    int interstitialLoads() const;
    int interstitialShows() const;
    const std::vector<std::string>& rewardedUnits() const;
    int rewardedLoads() const;
    int rewardedShows() const;
    const std::vector<BannerRecord>& banners() const;  // in the order they were created

    struct Context;  // shared with the handles, which may outlive the SDK object

  private:
    std::shared_ptr<Context> context_;
};

}  // namespace vendors
