#pragma once
// The AppLovin SDK as the ads manager uses it. Its ad events arrive as one text each, sent as the
// message "onAppLovinEventReceived" to the scene object named with SetUnityAdListener:
//   "LOADEDINTER", "LOADINTERFAILED", "DISPLAYEDINTER", "HIDDENINTER",
//   "LOADEDREWARDED", "LOADREWARDEDFAILED", "DISPLAYEDREWARDED", "HIDDENREWARDED",
//   "REWARDAPPROVEDINFO|<amount>|<currency>", "REWARDREJECTED".
#include <string>

namespace vendors::applovin {

// Banner positions, as AppLovin numbers them.
inline constexpr float CENTER = -10000.0f;
inline constexpr float LEFT = -20000.0f;
inline constexpr float RIGHT = -30000.0f;
inline constexpr float TOP = -40000.0f;
inline constexpr float BOTTOM = -50000.0f;

class AppLovin {
  public:
    virtual ~AppLovin() = default;
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void InitializeSdk() = 0;
    virtual void PreloadInterstitial() = 0;
    virtual bool HasPreloadedInterstitial() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual void LoadRewardedInterstitial() = 0;
    virtual bool IsIncentInterstitialReady() const = 0;
    virtual void ShowRewardedInterstitial() = 0;
    virtual void SetUnityAdListener(const std::string& gameObjectName) = 0;
    virtual void SetAdWidth(int width) = 0;
    virtual void ShowAd(float x, float y) = 0;
    virtual void ShowAd() = 0;
    virtual void HideAd() = 0;
};

}  // namespace vendors::applovin
