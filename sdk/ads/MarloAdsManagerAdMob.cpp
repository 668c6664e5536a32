// The AdMob adapter of the ads manager: the SDK's start, its interstitial behind the loading
// overlay, its rewarded ad and that ad's events.
#include "platform/engine/Engine.h"
#include "platform/services/Printable.h"
#include "platform/vendors/Vendors.h"
#include "sdk/ads/MarloAdsManager.h"
#include "sdk/analytics/MarloAnalyticsManager.h"
#include "sdk/support/ConfigReading.h"
#include "sdk/support/MarloLogsManager.h"

namespace {

// In test mode these replace the configured ids in the record itself. A replacement happens only
// where the configuration gave a non-empty id, so an ad type without an id stays off in test mode
// too.
constexpr const char* kTestAppId = "ca-app-pub-3940256099942544~3347511713";
constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";

// Without an analytics manager the event is dropped and the show goes on.
void LogAnalyticsEvent(const char* name) {
    if (MarloAnalyticsManager* analytics = MarloAnalyticsManager::Instance()) analytics->LogEvent(name);
}

}  // namespace

// The SDK is initialised before any ad is created. Each later step checks its own id, so an empty
// interstitial id, for example, still leaves the banner and the rewarded ad to start.
void MarloAdsManager::initializeAdmob() {
    if (!ShouldProceedForAds()) return;
    intializeAdmobAppID();
    intializeAdmobBanner();
    intializeAdmobInterstitial();
    RequestAdmobRewardedVideo();
}

void MarloAdsManager::intializeAdmobAppID() {
    if (!ShouldProceedForAds()) return;
    // This must come before the id is used: below, it is dereferenced without another check. The
    // early return also keeps MutableIds from creating a record that the configuration did not
    // give.
    if (IsEmptyId(Ids()._admobAppID)) {
        MarloLogsManager::DebugLog(*this, "Admob App Id empty");
        return;
    }
    // A reference into the record, so a test id assigned here is what later readers of the
    // configuration see.
    auto& id = MutableIds()._admobAppID;
    if (_TestMode) id = kTestAppId;
    vendors::GetAdMob().Initialize(*id);
}

void MarloAdsManager::intializeAdmobInterstitial() {
    if (!ShouldProceedForAds()) return;
    if (IsEmptyId(Ids()._admobInterstitialID)) {
        MarloLogsManager::DebugLog(*this, "AdmobInterstitial ID Empty");
        return;
    }
    auto& id = MutableIds()._admobInterstitialID;
    if (_TestMode) id = kTestInterstitialId;
    // One interstitial object is created here and reused: RequestAdmobInterstitial loads into it
    // again, whereas a rewarded request creates a new ad each time.
    AM_Interstitial = vendors::GetAdMob().CreateInterstitial(*id);
    RequestAdmobInterstitial();
}

void MarloAdsManager::RequestAdmobInterstitial() {
    // The object is null until intializeAdmobInterstitial has passed its checks, so a reload for
    // an unconfigured interstitial does nothing.
    if (!ShouldProceedForAds() || !AM_Interstitial) return;
    AM_Interstitial->LoadAd(vendors::admob::AdRequest{});
}

// True ends the placement walk. At that point only the overlay coroutine has started; the ad
// itself follows when its wait is over.
bool MarloAdsManager::showAdmobInterstitial() {
    if (!ShouldProceedForAds()) return false;
    if (IsEmptyId(Ids()._admobInterstitialID)) {
        MarloLogsManager::DebugLog(*this, "AdmobInterstitial ID Empty");
        return false;
    }
    if (!AM_Interstitial || !AM_Interstitial->IsLoaded()) return false;
    LogAnalyticsEvent("showAdmobInterstitial");
    StartCoroutine(AdmobInterstitialLoadingCR());
    return true;
}

// The overlay and the ad are tested again after the wait because either may have gone in those
// three seconds, for instance with an unloaded scene. The overlay is taken down first so that it
// does not remain behind the ad.
engine::Routine MarloAdsManager::AdmobInterstitialLoadingCR() {
    if (_adLoadingImg) _adLoadingImg->SetActive(true);
    co_await engine::WaitForSeconds(3.0);
    if (_adLoadingImg) _adLoadingImg->SetActive(false);
    if (AM_Interstitial) AM_Interstitial->Show();
}

void MarloAdsManager::RequestAdmobRewardedVideo() {
    if (!ShouldProceedForAds()) return;
    if (IsEmptyId(Ids()._admobRewardedID)) {
        MarloLogsManager::DebugLog(*this, "Admob Rewarded ID Empty");
        return;
    }
    auto& id = MutableIds()._admobRewardedID;
    if (_TestMode) id = kTestRewardedId;
    // A new ad each time; the one it replaces still reports to us if it is on show.
    AM_rewardedAd = vendors::GetAdMob().CreateRewardedAd(*id);
    // Handlers are attached before LoadAd so that no early result is missed. Forward binds them
    // through an engine::Ref, so an event arriving after the manager is gone is ignored.
    AM_rewardedAd->OnAdLoaded.Add(Forward(&MarloAdsManager::HandleRewardedAdLoaded));
    AM_rewardedAd->OnAdFailedToLoad.Add(Forward(&MarloAdsManager::HandleRewardedAdFailedToLoad));
    AM_rewardedAd->OnAdOpening.Add(Forward(&MarloAdsManager::HandleRewardedAdOpening));
    AM_rewardedAd->OnAdFailedToShow.Add(Forward(&MarloAdsManager::HandleRewardedAdFailedToShow));
    AM_rewardedAd->OnUserEarnedReward.Add(Forward(&MarloAdsManager::HandleUserEarnedReward));
    AM_rewardedAd->OnAdClosed.Add(Forward(&MarloAdsManager::HandleRewardedAdClosed));
    AM_rewardedAd->LoadAd(vendors::admob::AdRequest{});
}

bool MarloAdsManager::showAdmobRewardedAds() {
    if (!ShouldProceedForAds()) return false;
    if (IsEmptyId(Ids()._admobRewardedID)) {
        MarloLogsManager::DebugLog(*this, "AdmobRewarded ID Empty");
        return false;
    }
    // An ad still loading, or one that failed to load, counts as not shown, which sends the walk
    // to the next network.
    if (!AM_rewardedAd || !AM_rewardedAd->IsLoaded()) return false;
    LogAnalyticsEvent("showAdmobRewardedAds");
    AM_rewardedAd->Show();
    return true;
}

void MarloAdsManager::HandleRewardedAdLoaded() {
    MarloLogsManager::DebugLog(*this, "HandleRewardedAdLoaded event received");
}

void MarloAdsManager::HandleRewardedAdFailedToLoad(const std::string& message) {
    MarloLogsManager::DebugLog(*this, "HandleRewardedAdFailedToLoad event received with message: ",
                               MarloLogsManager::Outside{message});
}

void MarloAdsManager::HandleRewardedAdOpening() {
    MarloLogsManager::DebugLog(*this, "HandleRewardedAdOpening event received");
}

void MarloAdsManager::HandleRewardedAdFailedToShow(const std::string& message) {
    MarloLogsManager::DebugLog(*this, "HandleRewardedAdFailedToShow event received with message: ",
                               MarloLogsManager::Outside{message});
}

void MarloAdsManager::HandleUserEarnedReward(const vendors::admob::Reward& reward) {
    // The guard spares the number formatting when logging is off. It covers the log line only; the
    // reward is delivered either way.
    if (MarloLogsManager::DebugLogOn()) {
        MarloLogsManager::DebugLog(*this, "HandleRewardedAdRewarded event received for ",
                                   sdk::DefaultNumberText(reward.Amount), " ",
                                   MarloLogsManager::Outside{reward.Type});
    }
    // The amount and type reach only the log. The game's callback gets the same fixed texts as for
    // other networks.
    DeliverReward();
}

void MarloAdsManager::HandleRewardedAdClosed() {
    // The placement walk already asked for the next AdMob rewarded ad one second after this one
    // began, so a close asks for nothing more.
    MarloLogsManager::DebugLog(*this, "HandleRewardedAdClosed event received");
}
