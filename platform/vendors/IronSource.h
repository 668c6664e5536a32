/*
 * Declares an ad network as an abstract class: callers give orders through the virtual methods and
 * learn the outcome from the public events, which an implementation inherits and raises.
 */
#pragma once
// The IronSource SDK as the ads manager uses it. It keeps its rewarded video loaded by itself.
#include <string>

#include "platform/engine/Event.h"

namespace vendors::ironsource {

enum class BannerSize { BANNER, LARGE, RECTANGLE, SMART };
enum class BannerPosition { TOP, BOTTOM };

struct Error {
    int code = 0;
    std::string description;
};

// Interstitials are loaded by request, whereas rewarded video offers just an availability query
// and a change event.
class IronSource {
  public:
    virtual ~IronSource() = default;
    virtual void Init(const std::string& appKey) = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    // Size and position are fixed by the load; the display, hide and destroy calls take no
    // arguments and so act on that one banner.
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    engine::Event<> InterstitialAdReadyEvent;
    engine::Event<const Error&> InterstitialAdLoadFailedEvent;
    engine::Event<bool> RewardedVideoAvailabilityChangedEvent;
    engine::Event<const std::string&> RewardedVideoAdRewardedEvent;  // placement
    engine::Event<const Error&> RewardedVideoAdShowFailedEvent;
    engine::Event<> BannerAdLoadedEvent;
    engine::Event<const Error&> BannerAdLoadFailedEvent;
};

}  // namespace vendors::ironsource
