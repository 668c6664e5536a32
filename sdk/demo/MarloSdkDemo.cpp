/*
 * Turns button and script calls into calls on the shared ads, analytics and icon components. Each
 * operation looks its component up at the moment of the call and does nothing when there is none,
 * so the demo can sit in a scene without them. Only the rewarded video reports back: its callback
 * logs the outcome and raises the coin count.
 */
#include "sdk/demo/MarloSdkDemo.h"

#include <string>

#include "platform/services/Services.h"
#include "sdk/ads/MarloAdsManager.h"
#include "sdk/analytics/MarloAnalyticsManager.h"
#include "sdk/crosspromo/CrossPromoClientController.h"

const engine::ComponentType& MarloSdkDemo::StaticType() {
    using D = MarloSdkDemo;
    // Scripts name operations by these strings, as in "call SdkDemo MarloSdkDemo ShowInterstitial
    // 3", so renaming one breaks its callers. The coin count is not registered, only the coins per
    // video.
    static const auto type = engine::TypeBuilder<D>("MarloSdkDemo")
                                 .Field("coinsPerVideo", &D::coinsPerVideo)
                                 .Operation("ShowInterstitial", &D::ShowInterstitial)
                                 .Operation("ShowRewardedVideo", &D::ShowRewardedVideo)
                                 .Operation("ShowBanner", &D::ShowBanner)
                                 .Operation("HideBanner", &D::HideBanner)
                                 .Operation("DestroyBanner", &D::DestroyBanner)
                                 .Operation("LogEvent", &D::LogEvent)
                                 .Operation("ShowIcons", &D::ShowIcons)
                                 .Operation("HideIcons", &D::HideIcons)
                                 .Build();
    return type;
}

void MarloSdkDemo::ShowInterstitial(int placeholderName) {
    if (MarloAdsManager* ads = MarloAdsManager::Instance())
        ads->ShowInterstitial(static_cast<PlaceholderName>(placeholderName));
}

void MarloSdkDemo::ShowRewardedVideo(int placeholderName) {
    MarloAdsManager* ads = MarloAdsManager::Instance();
    if (ads == nullptr) return;
    // The outcome may arrive after this component was destroyed, so the callback holds a Ref and
    // tests it before touching the count. The log line comes first and is written either way.
    ads->ShowRewardedVideo(
        static_cast<PlaceholderName>(placeholderName),
        [self = engine::Ref<MarloSdkDemo>(this)](const std::string& adState, const std::string& adTag) {
            services::LogInfo("MarloSdkDemo: rewarded " + adState + " " + adTag);
            // Other states are logged and pay nothing. The amount is the demo's own coinsPerVideo,
            // not the network's reward: from 0 coins, one completed video gives 50 and a second
            // 100.
            if (self && adState == "incentivized_result_complete") {
                self->coins += self->coinsPerVideo;
                services::LogInfo("MarloSdkDemo: coins " + std::to_string(self->coins));
            }
        });
}

void MarloSdkDemo::ShowBanner() {
    if (MarloAdsManager* ads = MarloAdsManager::Instance()) ads->showBanner();
}

void MarloSdkDemo::HideBanner() {
    if (MarloAdsManager* ads = MarloAdsManager::Instance()) ads->hideBanner();
}

void MarloSdkDemo::DestroyBanner() {
    if (MarloAdsManager* ads = MarloAdsManager::Instance()) ads->destroyBanner();
}

void MarloSdkDemo::LogEvent(int analyticsEvent) {
    if (MarloAnalyticsManager* analytics = MarloAnalyticsManager::Instance()) {
        analytics->LogEvent(static_cast<MarloAnalyticsEvent>(analyticsEvent));
    }
}

void MarloSdkDemo::ShowIcons(int screen) {
    if (CrossPromoClientController* icons = CrossPromoClientController::Instance()) {
        icons->ShowIcons(static_cast<ScreeName>(screen));
    }
}

void MarloSdkDemo::HideIcons() {
    if (CrossPromoClientController* icons = CrossPromoClientController::Instance()) icons->HideIcons();
}
