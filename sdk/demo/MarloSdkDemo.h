#pragma once
// The SDK's demonstration: buttons (and scripts) call the banner, interstitial, rewarded-video,
// analytics and cross-promotion operations through it, and it keeps a demo coin count of its own.
#include <cstdint>

#include "platform/engine/Component.h"

class MarloSdkDemo : public engine::Component {
    POUNCE_COMPONENT(MarloSdkDemo)

  public:
    int32_t coins = 0;
    int32_t coinsPerVideo = 50;

    void ShowInterstitial(int placeholderName);
    void ShowRewardedVideo(int placeholderName);
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void LogEvent(int analyticsEvent);
    void ShowIcons(int screen);
    void HideIcons();
};
