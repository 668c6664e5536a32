/*
 * Holds the list of full-screen pictures and shows one at a time in a panel whose install button
 * opens the store link. A delivered list marks the ad as loaded and sets how many closes it lasts
 * for. Showing opens the panel; hiding closes it, counts the close and prepares the next entry.
 * ShowCurrentEntry writes picture, link and package together, so clicks and log entries refer to
 * the picture on display.
 */
#include "sdk/crosspromo/CrossPromoInterstitial.h"

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "sdk/analytics/MarloAnalyticsManager.h"
#include "sdk/crosspromo/CrossPromotionServerController.h"
#include "sdk/support/MarloLogsManager.h"
#include "sdk/support/SharedInstance.h"

engine::Ref<CrossPromoInterstitial> CrossPromoInterstitial::_instance;
CrossPromoInterstitial::OnAdLoaded CrossPromoInterstitial::_onAdLoaded;
CrossPromoInterstitial::OnAdFailedToLoad CrossPromoInterstitial::_onAdFailedToLoad;
CrossPromoInterstitial::OnAdFailedToShow CrossPromoInterstitial::_onAdFailedToShow;
CrossPromoInterstitial::OnAdOpening CrossPromoInterstitial::_onAdOpening;
CrossPromoInterstitial::OnAdClosed CrossPromoInterstitial::_onAdClosed;
CrossPromoInterstitial::OnUserEarnedReward CrossPromoInterstitial::_onUserEarnedReward;

const engine::ComponentType& CrossPromoInterstitial::StaticType() {
    using C = CrossPromoInterstitial;
    static const auto type = engine::TypeBuilder<C>("CrossPromoInterstitial")
                                 .Field("_interstitialPanel", &C::_interstitialPanel)
                                 .Field("_installButton", &C::_installButton)
                                 .Field("_adImage", &C::_adImage)
                                 .Operation("showInterstitial", &C::showInterstitial)
                                 .Operation("hideInterstitial", &C::hideInterstitial)
                                 .Operation("OnClick", &C::OnClick)
                                 .Build();
    return type;
}

CrossPromoInterstitial* CrossPromoInterstitial::Instance() {
    return sdk::SharedInstance(_instance);
}

void CrossPromoInterstitial::Awake() {
    // When another instance already holds the shared slot, this one gives way along with its
    // object.
    sdk::ClaimSharedInstance(_instance, *this, sdk::StepAside::DestroyObject);
}

void CrossPromoInterstitial::Start() {
    if (_instance.Get() != this) return;  // stepped aside in Awake
    _crossPromoAppsData.clear();
    if (_installButton) clickSubscription_ = _installButton->onClick.Add([this] { OnClick(); });
    picturesSubscription_ = CrossPromotionServerController::_onInterstitialLoaded.Add(
        [this](const std::vector<AppDetails>& apps) {
            CrossPromotionServerController__onInterstitialLoaded(apps);
        });
}

void CrossPromoInterstitial::OnDestroy() {
    // The event is static and outlives this component, and its handler captures this.
    CrossPromotionServerController::_onInterstitialLoaded.Remove(picturesSubscription_);
    if (_installButton) _installButton->onClick.Remove(clickSubscription_);
}

void CrossPromoInterstitial::CrossPromotionServerController__onInterstitialLoaded(
    const std::vector<AppDetails>& appDetails) {
    MarloLogsManager::DebugLog(*this, "CrossPromotionServerController__onInterstitialLoaded()");
    _onAdLoaded.Raise("Interstitial");
    _isLoaded = true;
    // Two closes for each app, so three apps give 6. imprCount is not reset here, so closes made
    // under an earlier list count towards the new limit.
    maxCount = 2 * static_cast<int32_t>(appDetails.size());
    _crossPromoAppsData = appDetails;
    // The first picture is put in place now, before anyone asks for the panel.
    ShowCurrentEntry();
}

void CrossPromoInterstitial::showInterstitial() {
    // Without a loaded ad the call ends silently and raises no event, so a caller waiting for the
    // closing event should ask isLoaded first.
    if (!_isLoaded) return;
    _onAdOpening.Raise("video");
    if (_interstitialPanel) _interstitialPanel->SetActive(true);
    if (MarloAnalyticsManager* analytics = MarloAnalyticsManager::Instance()) {
        analytics->LogEvent("cp_inter_Impr_" + currentPackage);
    }
}

void CrossPromoInterstitial::hideInterstitial() {
    // Raised before the entry moves on, so a handler still finds the package that was just shown.
    _onAdClosed.Raise("video");
    if (_interstitialPanel) _interstitialPanel->SetActive(false);
    populateButtonData();
}

// Called on each close. With two apps maxCount is 4: the closes take imprCount through 1, 2, 3, 4
// and currentIndex through 1, 0, 1, 0, and the fourth clears _isLoaded. The next entry is prepared
// even then.
void CrossPromoInterstitial::populateButtonData() {
    ++imprCount;
    if (imprCount >= maxCount) _isLoaded = false;
    ++currentIndex;
    if (currentIndex >= static_cast<int32_t>(_crossPromoAppsData.size())) currentIndex = 0;
    ShowCurrentEntry();
}

void CrossPromoInterstitial::OnClick() {
    if (MarloAnalyticsManager* analytics = MarloAnalyticsManager::Instance()) {
        analytics->LogEvent("cp_inter_clk_" + currentPackage);
    }
    services::Urls().Open(currentURL);
    // Must come last: hiding overwrites currentPackage and currentURL with those of the next app,
    // and both are needed above.
    hideInterstitial();
}

std::shared_ptr<const ui::Sprite> CrossPromoInterstitial::getSpriteforPackage(
    const std::string& packageName) const {
    // A linear search in list order: the first match wins, and an unknown package gives null.
    for (const AppDetails& app : _crossPromoAppsData) {
        if (app.packageName == packageName) return app.icon;
    }
    return nullptr;
}

void CrossPromoInterstitial::ShowCurrentEntry() {
    // No entries (a close before any picture arrived) leaves the panel as it is; a later, shorter
    // list may arrive while the index points past its end.
    if (_crossPromoAppsData.empty()) return;
    if (currentIndex < 0 || currentIndex >= static_cast<int32_t>(_crossPromoAppsData.size()))
        currentIndex = 0;
    const AppDetails& app = _crossPromoAppsData[currentIndex];
    if (_adImage) _adImage->sprite = app.icon;
    currentURL = app.url;
    currentPackage = app.packageName;
}
