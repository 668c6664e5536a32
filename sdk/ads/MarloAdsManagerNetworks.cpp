// The Unity Ads, IronSource, AppLovin and cross-promotion adapters of the ads manager.
#include <charconv>
#include <vector>

#include "platform/media/AudioListener.h"
#include "platform/services/Printable.h"
#include "platform/vendors/Vendors.h"
#include "sdk/ads/MarloAdsManager.h"
#include "sdk/analytics/MarloAnalyticsManager.h"
#include "sdk/crosspromo/CrossPromoInterstitial.h"
#include "sdk/support/ConfigReading.h"
#include "sdk/support/MarloLogsManager.h"

namespace {

// Reporting is optional: with no analytics manager the name is dropped and the ad is still shown.
void LogAnalyticsEvent(const char* name) {
    if (MarloAnalyticsManager* analytics = MarloAnalyticsManager::Instance()) analytics->LogEvent(name);
}

// The list starts with one empty field, and each bar opens another, so the result has one field
// more than the text has bars. Empty fields are kept: "a||b" gives "a", "" and "b", and an empty
// text gives a single empty field. Callers still have to check the size before indexing further.
std::vector<std::string> SplitAtBars(const std::string& text) {
    std::vector<std::string> fields(1);
    for (const char c : text) {
        if (c == '|') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The whole text has to be a number. from_chars stops at the first character it cannot use, so
// "12x" reads 12 but leaves end short of the text's end and yields nothing. An empty text or a
// leading space is an error as well. The decimal point is a dot whatever the device's locale, so
// "1.5" reads the same everywhere.
std::optional<double> ReadNumber(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Unity Ads

void MarloAdsManager::intializeUnityAds() {
    if (!ShouldProceedForAds()) return;
    const auto& id = Ids()._unityAppID;
    if (IsEmptyId(id)) {
        MarloLogsManager::DebugLog(*this, "Unity Ads ID Empty");
        return;
    }
    vendors::unityads::UnityAds& unity = vendors::GetUnityAds();
    unity.Initialize(*id, _TestMode);
    // The listener is added before the two loads, so that their results can reach the OnUnityAds
    // callbacks below.
    unity.AddListener(*this);
    unityAdsListenedTo_ = &unity;
    unity.Load(UnityAdVideoPlacement);
    unity.Load(UnityAdRewardPlacement);
}

// True means that the ad was handed to Unity Ads, not that it was watched to the end; the outcome
// arrives later in OnUnityAdsDidFinish. When nothing is ready this returns false without starting
// a load, so the caller has to use RequestUnityInterstitial.
bool MarloAdsManager::ShowUnityInterstitial() {
    if (!ShouldProceedForAds()) return false;
    if (IsEmptyId(Ids()._unityAppID)) {
        MarloLogsManager::DebugLog(*this, "Unity Ads ID Empty");
        return false;
    }
    if (!vendors::GetUnityAds().IsReady(UnityAdVideoPlacement)) {
        MarloLogsManager::DebugLog(*this, "Unity Ad not available");
        return false;
    }
    LogAnalyticsEvent("ShowUnityInterstitial");
    vendors::GetUnityAds().Show();
    return true;
}

void MarloAdsManager::RequestUnityInterstitial() {
    vendors::GetUnityAds().Load(UnityAdVideoPlacement);
}

// Nothing is rewarded here. The reward follows from OnUnityAdsDidFinish, which recognises this
// placement by its id. As with the interstitial, a false result starts no new load.
bool MarloAdsManager::ShowUnityRewardedAds() {
    if (!ShouldProceedForAds()) return false;
    if (IsEmptyId(Ids()._unityAppID)) {
        MarloLogsManager::DebugLog(*this, "Unity Ads ID Empty");
        return false;
    }
    if (!vendors::GetUnityAds().IsReady(UnityAdRewardPlacement)) {
        MarloLogsManager::DebugLog(*this, "Unity Rewarded Ad not available");
        return false;
    }
    LogAnalyticsEvent("ShowUnityRewardedAds");
    vendors::GetUnityAds().Show(UnityAdRewardPlacement);
    return true;
}

void MarloAdsManager::RequestUnityRewardedAds() {
    if (!ShouldProceedForAds()) return;
    vendors::GetUnityAds().Load(UnityAdRewardPlacement);
}

void MarloAdsManager::OnUnityAdsReady(const std::string& placementId) {
    MarloLogsManager::DebugLog(*this, "Unity ads: OnUnityAdsReady ", MarloLogsManager::Outside{placementId});
}

void MarloAdsManager::OnUnityAdsDidError(const std::string& message) {
    MarloLogsManager::DebugLogError(*this, "Unity ads: OnUnityAdsDidError ",
                                    MarloLogsManager::Outside{message});
}

void MarloAdsManager::OnUnityAdsDidStart(const std::string& /*placementId*/) {}

void MarloAdsManager::OnUnityAdsDidFinish(const std::string& placementId,
                                          vendors::unityads::ShowResult result) {
    MarloLogsManager::DebugLog(*this, "Unity Ads: OnUnityAdsDidFinish() ",
                               MarloLogsManager::Outside{placementId}, vendors::unityads::ToString(result));
    // Any other result ends here, so a rewarded video that did not finish pays nothing.
    if (result != vendors::unityads::ShowResult::Finished) return;
    // Both Unity formats report through this one callback, and the placement id alone tells them
    // apart. It must therefore be the same constant that ShowUnityRewardedAds passes to Show.
    if (placementId == UnityAdRewardPlacement) {
        DeliverReward();
    } else {
        // A finished interstitial brings the sound back and rewards nobody.
        media::AudioListener::pause = false;
    }
}

// ---------------------------------------------------------------------------------------------
// IronSource

void MarloAdsManager::InitializeIronSource() {
    if (!ShouldProceedForAds()) return;
    const auto& key = Ids()._ISAPPID;
    if (IsEmptyId(key)) {
        MarloLogsManager::DebugLog(*this, "Iron Source App Id empty");
        return;
    }
    // Init comes first because the three set-up steps work on the IronSource object it prepares. A
    // missing key returns above, which leaves the handlers unregistered too.
    vendors::GetIronSource().Init(*key);
    InitializeISBanner();
    InitializeISInterstitial();
    InitializeISRewarded();
}

void MarloAdsManager::InitializeISInterstitial() {
    vendors::ironsource::IronSource& ironSource = vendors::GetIronSource();
    // Both handlers are in place before the first load is asked for, so its success or failure is
    // logged.
    ironSource.InterstitialAdReadyEvent.Add(Forward(&MarloAdsManager::OnISInterstitialReady));
    ironSource.InterstitialAdLoadFailedEvent.Add(Forward(&MarloAdsManager::OnISInterstitialLoadFailed));
    ironSource.LoadInterstitial();
}

// This registers handlers and asks for no video, unlike the interstitial set-up. OnISRewarded is
// the handler that leads to the reward.
void MarloAdsManager::InitializeISRewarded() {
    vendors::ironsource::IronSource& ironSource = vendors::GetIronSource();
    ironSource.RewardedVideoAvailabilityChangedEvent.Add(
        Forward(&MarloAdsManager::OnISRewardedAvailabilityChanged));
    ironSource.RewardedVideoAdRewardedEvent.Add(Forward(&MarloAdsManager::OnISRewarded));
    ironSource.RewardedVideoAdShowFailedEvent.Add(Forward(&MarloAdsManager::OnISRewardedShowFailed));
}

void MarloAdsManager::RequestISInterstitial() {
    vendors::GetIronSource().LoadInterstitial();
}

// A call that finds no ad starts a load and returns false, so a later call may succeed. A call
// that shows one does not ask for the next; that is left to RequestISInterstitial or to the next
// failed attempt.
bool MarloAdsManager::ShowISInterstitial() {
    vendors::ironsource::IronSource& ironSource = vendors::GetIronSource();
    if (ironSource.IsInterstitialReady()) {
        ironSource.ShowInterstitial();
        return true;
    }
    MarloLogsManager::DebugLog(*this, "Iron source Interstitial Ad Not Ready. Requesting again ...");
    ironSource.LoadInterstitial();
    return false;
}

bool MarloAdsManager::ShowISRewarded() {
    vendors::ironsource::IronSource& ironSource = vendors::GetIronSource();
    if (ironSource.IsRewardedVideoAvailable()) {
        ironSource.ShowRewardedVideo();
        return true;
    }
    // IronSource keeps its rewarded video loaded by itself: nothing to ask for.
    MarloLogsManager::DebugLog(*this, "Iron Spurce Rewarded Not available. Requesting again....");
    return false;
}

// Does nothing, for the reason given in ShowISRewarded.
void MarloAdsManager::RequestISRewarded() {}

void MarloAdsManager::OnISInterstitialReady() {
    MarloLogsManager::DebugLog(*this, "Iron source Interstitial Ad Loaded!!");
}

void MarloAdsManager::OnISInterstitialLoadFailed(const vendors::ironsource::Error& error) {
    MarloLogsManager::DebugLog(*this, "Iron Source Interstitial Ad Load Failed With Error: ",
                               MarloLogsManager::Outside{error.description});
}

void MarloAdsManager::OnISRewardedAvailabilityChanged(bool available) {
    MarloLogsManager::DebugLog(
        *this, "Iron Source Rewarded Availability Status Changed: ", available ? "True" : "False");
}

// The event itself is the proof that the reward was earned, so it is passed on whatever the
// placement. A video that is merely shown or closed does not come through here.
void MarloAdsManager::OnISRewarded(const std::string& /*placement*/) {
    MarloLogsManager::DebugLog(*this, "Iron Source Rewarded Complete");
    DeliverReward();
}

// A failed show is logged and pays nothing; DeliverReward is left to OnISRewarded.
void MarloAdsManager::OnISRewardedShowFailed(const vendors::ironsource::Error& error) {
    MarloLogsManager::DebugLog(
        *this, "Iron Source Rewarded Failed with Error: ", MarloLogsManager::Outside{error.description});
}

// ---------------------------------------------------------------------------------------------
// AppLovin

void MarloAdsManager::InitializeAppLovin() {
    if (!ShouldProceedForAds()) return;
    const auto& key = Ids()._AppLovinSDKKey;
    if (IsEmptyId(key)) {
        MarloLogsManager::DebugLog(*this, "AppLovin SDK Key empty");
        return;
    }
    vendors::applovin::AppLovin& appLovin = vendors::GetAppLovin();
    // The SDK key has to be set before InitializeSdk, which starts the SDK with it.
    appLovin.SetSdkKey(*key);
    appLovin.InitializeSdk();
    InitializeAppLovinBanner();
    InitializeAppLovinInterstitial();
    InitializeAppLovinRewarded();
    // AppLovin takes its listener by name rather than by reference, and reports as plain texts,
    // which onAppLovinEventReceived takes apart. The text must match the name of the object that
    // is to receive them.
    appLovin.SetUnityAdListener("AdsManager");
}

void MarloAdsManager::InitializeAppLovinInterstitial() {
    vendors::GetAppLovin().PreloadInterstitial();
}
void MarloAdsManager::InitializeAppLovinRewarded() {
    vendors::GetAppLovin().LoadRewardedInterstitial();
}
void MarloAdsManager::RequestAppLovinInterstitial() {
    vendors::GetAppLovin().PreloadInterstitial();
}
void MarloAdsManager::RequestAppLovinRewarded() {
    vendors::GetAppLovin().LoadRewardedInterstitial();
}

// Works like ShowISInterstitial: a miss starts a preload and returns false, so the caller can try
// another network now and this one later.
bool MarloAdsManager::ShowAppLovinInterstitial() {
    vendors::applovin::AppLovin& appLovin = vendors::GetAppLovin();
    if (appLovin.HasPreloadedInterstitial()) {
        appLovin.ShowInterstitial();
        return true;
    }
    MarloLogsManager::DebugLog(*this, "AppLovin Interstitial Ad Not Ready. Requesting again ...");
    appLovin.PreloadInterstitial();
    return false;
}

// Unlike ShowISRewarded, a miss has to ask for the next video here. The reward for a shown one
// arrives through onAppLovinEventReceived.
bool MarloAdsManager::ShowApplovinRewarded() {
    vendors::applovin::AppLovin& appLovin = vendors::GetAppLovin();
    if (appLovin.IsIncentInterstitialReady()) {
        appLovin.ShowRewardedInterstitial();
        return true;
    }
    MarloLogsManager::DebugLog(*this, "AppLovin Rewarded Not available. Requesting again....");
    appLovin.LoadRewardedInterstitial();
    return false;
}

// AppLovin sends its events through this one method, so the text is narrowed in steps. An event
// without "REWARD" stops at once; one such as "REWARDTIMEOUT" logs "1" and stops; an approval logs
// "2" as well and goes on to have its fields checked. The searches match anywhere in the text, not
// just at its start.
void MarloAdsManager::onAppLovinEventReceived(const std::string& ev) {
    MarloLogsManager::DebugLog(*this, "onAppLovinEventReceived: ", MarloLogsManager::Outside{ev});
    if (ev.find("REWARD") == std::string::npos) return;
    MarloLogsManager::DebugLog(*this, "1");
    if (ev.find("REWARDAPPROVEDINFO") == std::string::npos) return;
    MarloLogsManager::DebugLog(*this, "2");
    const std::vector<std::string> fields = SplitAtBars(ev);
    // The size check covers fields[1] here and fields[2] in the log below.
    // "REWARDAPPROVEDINFO|10|Coins" has three fields and reads 10, while "REWARDAPPROVEDINFO|10"
    // has two and is refused. The amount decides whether a reward is given, not how large it is:
    // DeliverReward takes no argument.
    const std::optional<double> amount = fields.size() >= 3 ? ReadNumber(fields[1]) : std::nullopt;
    if (!amount) {
        // Without a readable amount and currency the approval cannot be checked: no reward.
        MarloLogsManager::DebugLogError(
            *this,
            "onAppLovinEventReceived: reward without amount and currency: ", MarloLogsManager::Outside{ev});
        return;
    }
    // Asking first avoids building the number's text when logging is off.
    if (MarloLogsManager::DebugLogOn()) {
        MarloLogsManager::DebugLog(*this, "onAppLovinEventReceived", MarloLogsManager::Outside{ev},
                                   " currency: ", MarloLogsManager::Outside{fields[2]},
                                   " Amount: ", sdk::DefaultNumberText(*amount));
    }
    DeliverReward();
}

// ---------------------------------------------------------------------------------------------
// The cross-promotion interstitial

void MarloAdsManager::intializeMarloVrossPromotion() {
    if (!ShouldProceedForAds()) return;
    // Each subscription is stored as the event's address with the token that Add returned, the
    // pair needed to remove it again. The events are static members of CrossPromoInterstitial, so
    // the stored addresses stay valid.
    const auto subscribe = [this](CrossPromoEvent& event, auto handler) {
        crossPromoSubscriptions_.emplace_back(&event, event.Add(Forward(handler)));
    };
    subscribe(CrossPromoInterstitial::_onAdLoaded, &MarloAdsManager::CrossPromoInterstitial__onAdLoaded);
    subscribe(CrossPromoInterstitial::_onAdOpening, &MarloAdsManager::CrossPromoInterstitial__onAdOpening);
    subscribe(CrossPromoInterstitial::_onAdClosed, &MarloAdsManager::CrossPromoInterstitial__onAdClosed);
}

bool MarloAdsManager::ShowMarloAdsInterstitial() {
    if (!ShouldProceedForAds()) return false;
    CrossPromoInterstitial* interstitial = CrossPromoInterstitial::Instance();
    // A missing interstitial object counts as an ad that is not loaded; the null test has to stay
    // first, as isLoaded is called through the pointer.
    if (interstitial == nullptr || !interstitial->isLoaded()) {
        MarloLogsManager::DebugLog(*this, "MarloAd Ad not available");
        return false;
    }
    // The banner makes way before the interstitial opens, and CrossPromoInterstitial__onAdClosed
    // brings it back. Both ends test _isDevBannerHide, so a banner hidden on purpose is not
    // brought back by closing an ad.
    if (!_isDevBannerHide) HideCurrentBanner();
    interstitial->showInterstitial();
    return true;
}

void MarloAdsManager::CrossPromoInterstitial__onAdLoaded(const std::string& type) {
    MarloLogsManager::DebugLog(*this, "_onAdLoaded: ", type);
}

void MarloAdsManager::CrossPromoInterstitial__onAdOpening(const std::string& /*type*/) {}

void MarloAdsManager::CrossPromoInterstitial__onAdClosed(const std::string& /*type*/) {
    // Counterpart of the hiding in ShowMarloAdsInterstitial. The flag is read again at this
    // moment, so a change made while the ad was open takes effect here.
    if (!_isDevBannerHide) ShowCurrentBanner();
}
