#pragma once
// The maker's own full-screen ad: a picture of one of its other apps with an install button.
// Towards the ads layer it behaves like a network's interstitial: it reports when it is loaded,
// tells whether it is ready, and raises opening and closing events. Each close moves on to the
// next app; after every app was closed twice it stays unloaded for the rest of the run.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "sdk/crosspromo/AppDetails.h"

class CrossPromoInterstitial : public engine::Component {
    POUNCE_COMPONENT(CrossPromoInterstitial)

  public:
    engine::Ref<engine::GameObject> _interstitialPanel;
    engine::Ref<ui::Button> _installButton;
    engine::Ref<ui::Image> _adImage;

    std::vector<AppDetails> _crossPromoAppsData;
    int32_t currentIndex = 0;
    std::string currentURL;
    std::string currentPackage;
    bool _isLoaded = false;
    int32_t imprCount = 0;
    int32_t maxCount = 0;

    static CrossPromoInterstitial* Instance();

    using OnAdLoaded = engine::Event<const std::string&>;          // type
    using OnAdFailedToLoad = engine::Event<const std::string&>;    // error
    using OnAdFailedToShow = engine::Event<const std::string&>;    // error
    using OnAdOpening = engine::Event<const std::string&>;         // type
    using OnAdClosed = engine::Event<const std::string&>;          // type
    using OnUserEarnedReward = engine::Event<const std::string&>;  // amount
    static OnAdLoaded _onAdLoaded;
    static OnAdFailedToLoad _onAdFailedToLoad;
    static OnAdFailedToShow _onAdFailedToShow;
    static OnAdOpening _onAdOpening;
    static OnAdClosed _onAdClosed;
    static OnUserEarnedReward _onUserEarnedReward;

    bool isLoaded() const { return _isLoaded; }
    void showInterstitial();
    void hideInterstitial();
    void OnClick();
    void populateButtonData();
    std::shared_ptr<const ui::Sprite> getSpriteforPackage(const std::string& packageName) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void CrossPromotionServerController__onInterstitialLoaded(const std::vector<AppDetails>& appDetails);
    void ShowCurrentEntry();

    static engine::Ref<CrossPromoInterstitial> _instance;
    engine::Event<>::Id clickSubscription_ = 0;
    engine::Event<>::Id picturesSubscription_ = 0;
};
