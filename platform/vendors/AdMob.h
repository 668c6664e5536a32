#pragma once
// The AdMob SDK as the ads manager uses it: initialisation with an app id, interstitials,
// rewarded ads with their six events, and banner views.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/vendors/AdMobTypes.h"

namespace vendors::admob {

struct AdRequest {};  // the default request: no keywords, no test devices, no extras

struct Reward {
    double Amount = 0.0;
    std::string Type;
};

class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;  // true only when Show will display an ad
    virtual void Show() = 0;
};

class RewardedAd {
  public:
    virtual ~RewardedAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    engine::Event<> OnAdLoaded;
    engine::Event<const std::string&> OnAdFailedToLoad;  // message
    engine::Event<> OnAdOpening;
    engine::Event<const std::string&> OnAdFailedToShow;  // message
    engine::Event<const Reward&> OnUserEarnedReward;     // at most once per shown ad
    engine::Event<> OnAdClosed;
};

class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;  // a loaded banner shows without a further call
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

class MobileAds {
  public:
    virtual ~MobileAds() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;
    // No size (an unknown one) is the SDK's own default size.
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, std::optional<AdSize> size,
                                                     AdPosition position) = 0;
};

}  // namespace vendors::admob
