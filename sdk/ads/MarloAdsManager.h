#pragma once
// The single ads component of the game. The game names a placement; the manager finds it in the
// configuration and tries its networks in the configured order until one starts showing an ad,
// then schedules a reload of that network's ad. For rewarded videos it keeps the caller's
// callback and invokes it when the network that showed the ad reports the reward. It also owns
// start-up: it has the configuration downloaded on its first frame and starts the configured
// networks when an enabling configuration with placements is applied.
//
// One class over four sources; the declarations below are grouped by source under the same
// headers:
//   [SECTION] Core             MarloAdsManager.cpp: start-up, the gate, the placement walk,
//                              reloads, reward delivery
//   [SECTION] AdMob adapter    MarloAdsManagerAdMob.cpp: the SDK's start, the interstitial behind
//                              the loading overlay, the rewarded ad and its events
//   [SECTION] Other networks   MarloAdsManagerNetworks.cpp: Unity Ads, IronSource, AppLovin, and
//                              the cross-promotion interstitial as the network MARLOADS
//   [SECTION] Banner           MarloAdsManagerBanner.cpp: one banner, from the network first in
//                              the banner's list
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/vendors/AdMob.h"
#include "platform/vendors/IronSource.h"
#include "platform/vendors/UnityAds.h"
#include "sdk/ads/AdsModel.h"

// The completion of a rewarded request: called only when the user earned the reward. A callback
// that refers to a component should hold an engine::Ref to it: the reward may arrive after the
// caller's scene has ended.
using OnRewardedComplete = std::function<void(const std::string& adState, const std::string& adTag)>;

class MarloAdsManager : public engine::Component, private vendors::unityads::Listener {
    POUNCE_COMPONENT(MarloAdsManager)

    // -----------------------------------------------------------------------------------------
    // [SECTION] Core

  public:
    // The configuration; written by the downloader, read by everything else.
    bool _AllEnabled = false;
    bool _TestMode = false;
    std::shared_ptr<MarloAdType> _marloAdType;
    std::shared_ptr<MarloAdNetworkIDS> _marloAdNetworkIDS;

    bool isFromAwake = false;
    OnRewardedComplete tmpOnRewardedComplete;

    // The shared manager, or null when no manager exists in the loaded scenes.
    static MarloAdsManager* Instance();

    // For the game; its banner operations are under [SECTION] Banner.
    void ShowInterstitial(PlaceholderName placeholderName);
    void ShowRewardedVideo(PlaceholderName placeholderName, OnRewardedComplete rewardedcallback);

    // Start-up.
    void ReadJsonAdsDataFromFile();
    void AdMediationServerController_onPopulateMarloAdsParmsCallback();
    void IntializeAdnetworks();
    bool ShouldProceedForAds();

    // Reloads one second of game time after a successful show.
    engine::Routine RequestInterstitialCR(AdNetworkName adNetworkName);
    engine::Routine RequestRewardedCR(AdNetworkName adNetworkName);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // A handler for a vendor's or another SDK part's event, which may outlive the manager: it
    // reaches the manager only while the manager exists.
    template <class Method>
    auto Forward(Method method) {
        return [self = engine::Ref<MarloAdsManager>(this), method](const auto&... args) {
            if (MarloAdsManager* manager = self.Get()) (manager->*method)(args...);
        };
    }

    // The ids record, or an empty one where the configuration gave none.
    const MarloAdNetworkIDS& Ids();
    MarloAdNetworkIDS& MutableIds();
    bool ShowInterstitialOn(AdNetworkName network);
    bool ShowRewardedOn(AdNetworkName network);
    void DeliverReward();

    static engine::Ref<MarloAdsManager> _instance;
    engine::Event<>::Id populatedSubscription_ = 0;

    // -----------------------------------------------------------------------------------------
    // [SECTION] AdMob adapter

  public:
    // The overlay shown while an AdMob interstitial is being fetched, authored with the scene.
    engine::Ref<engine::GameObject> _adLoadingImg;
    std::shared_ptr<vendors::admob::InterstitialAd> AM_Interstitial;
    std::shared_ptr<vendors::admob::RewardedAd> AM_rewardedAd;

    void initializeAdmob();
    void intializeAdmobAppID();
    void intializeAdmobInterstitial();
    void RequestAdmobInterstitial();
    bool showAdmobInterstitial();
    void RequestAdmobRewardedVideo();
    bool showAdmobRewardedAds();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(const vendors::admob::Reward& reward);
    void HandleRewardedAdClosed();
    engine::Routine AdmobInterstitialLoadingCR();

    // -----------------------------------------------------------------------------------------
    // [SECTION] Other networks

  public:
    std::string UnityAdRewardPlacement = "rewardedVideo";
    std::string UnityAdVideoPlacement = "video";

    // Unity Ads.
    void intializeUnityAds();
    bool ShowUnityInterstitial();
    void RequestUnityInterstitial();
    bool ShowUnityRewardedAds();
    void RequestUnityRewardedAds();

    // IronSource.
    void InitializeIronSource();
    void InitializeISInterstitial();
    void InitializeISRewarded();
    void RequestISInterstitial();
    bool ShowISInterstitial();
    bool ShowISRewarded();
    void RequestISRewarded();

    // AppLovin; its events arrive as the message "onAppLovinEventReceived".
    void InitializeAppLovin();
    void InitializeAppLovinInterstitial();
    void InitializeAppLovinRewarded();
    void RequestAppLovinInterstitial();
    void RequestAppLovinRewarded();
    bool ShowAppLovinInterstitial();
    bool ShowApplovinRewarded();
    void onAppLovinEventReceived(const std::string& ev);

    // The cross-promotion interstitial as the network MARLOADS.
    void intializeMarloVrossPromotion();
    bool ShowMarloAdsInterstitial();
    void CrossPromoInterstitial__onAdLoaded(const std::string& type);
    void CrossPromoInterstitial__onAdOpening(const std::string& type);
    void CrossPromoInterstitial__onAdClosed(const std::string& type);

  private:
    void OnISInterstitialReady();
    void OnISInterstitialLoadFailed(const vendors::ironsource::Error& error);
    void OnISRewardedAvailabilityChanged(bool available);
    void OnISRewarded(const std::string& placement);
    void OnISRewardedShowFailed(const vendors::ironsource::Error& error);

    void OnUnityAdsReady(const std::string& placementId) override;
    void OnUnityAdsDidError(const std::string& message) override;
    void OnUnityAdsDidStart(const std::string& placementId) override;
    void OnUnityAdsDidFinish(const std::string& placementId, vendors::unityads::ShowResult result) override;

    // The handlers this manager added to the cross promotion's process-wide events; they go with it.
    using CrossPromoEvent = engine::Event<const std::string&>;
    std::vector<std::pair<CrossPromoEvent*, CrossPromoEvent::Id>> crossPromoSubscriptions_;
    vendors::unityads::UnityAds* unityAdsListenedTo_ = nullptr;

    // -----------------------------------------------------------------------------------------
    // [SECTION] Banner

  public:
    bool _isDevBannerHide = false;  // the game hid the banner with hideBanner
    std::shared_ptr<vendors::admob::BannerView> bannerView;
    AdNetworkName _currentBannerNetwork = AdNetworkName::NONE;

    // For the game.
    void showBanner();
    void hideBanner();
    void destroyBanner();

    void intializeAdmobBanner();
    void RequestAdmobBanner();
    void InitializeISBanner();
    void InitializeAppLovinBanner();

  private:
    const MarloBannerMediation& Banner();
    bool BannerNetworkFirstIs(AdNetworkName network);
    void OnISBannerLoaded();
    void OnISBannerLoadFailed(const vendors::ironsource::Error& error);
    void HideCurrentBanner();
    void ShowCurrentBanner();
};
