/*
 * Takes the ads component from scene load to a running set of networks, then serves show requests
 * from the downloaded configuration. Start hands the manager to the mediation controller, whose
 * callback, subscribed in OnEnable, leads to IntializeAdnetworks. A show request passes the gate,
 * finds its placement and tries the listed networks in order; the first that reports a started
 * show ends the walk and gets a delayed reload. A rewarded request also stores its callback, which
 * DeliverReward invokes later, after the show call has returned.
 */
#include "sdk/ads/MarloAdsManager.h"

#include "platform/engine/Engine.h"
#include "platform/media/AudioListener.h"
#include "platform/services/Services.h"
#include "sdk/ads/AdMediationServerController.h"
#include "sdk/ads/MarloConstants.h"
#include "sdk/support/MarloLogsManager.h"
#include "sdk/support/MarloNativeAlert.h"
#include "sdk/support/SharedInstance.h"

engine::Ref<MarloAdsManager> MarloAdsManager::_instance;

// The description is a function-local static, built on the first call and shared afterwards. The
// quoted names are separate from the C++ identifiers, so renaming a method here does not rename
// what callers look up by text.
const engine::ComponentType& MarloAdsManager::StaticType() {
    using M = MarloAdsManager;
    static const auto type = engine::TypeBuilder<M>("MarloAdsManager")
                                 .Field("_adLoadingImg", &M::_adLoadingImg)
                                 .Operation("ShowInterstitial", &M::ShowInterstitial)
                                 .Operation("showBanner", &M::showBanner)
                                 .Operation("hideBanner", &M::hideBanner)
                                 .Operation("destroyBanner", &M::destroyBanner)
                                 .Operation("ReadJsonAdsDataFromFile", &M::ReadJsonAdsDataFromFile)
                                 .Message("onAppLovinEventReceived", &M::onAppLovinEventReceived)
                                 .Build();
    return type;
}

MarloAdsManager* MarloAdsManager::Instance() {
    return sdk::SharedInstance(_instance);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void MarloAdsManager::Awake() {
    // One manager serves the whole run: a second one (a reloaded first scene) steps aside before
    // it downloads or starts anything.
    if (!sdk::ClaimSharedInstance(_instance, *this, sdk::StepAside::DestroyComponent)) return;
    isFromAwake = true;
}

// The handler captures a plain pointer to this manager, so it must not outlast the enabled period.
// OnDisable removes it with the id kept here.
void MarloAdsManager::OnEnable() {
    populatedSubscription_ = AdMediationServerController::onPopulateMarloAdsParmsCallback.Add(
        [this] { AdMediationServerController_onPopulateMarloAdsParmsCallback(); });
}

void MarloAdsManager::OnDisable() {
    AdMediationServerController::onPopulateMarloAdsParmsCallback.Remove(populatedSubscription_);
    populatedSubscription_ = 0;
}

// These registrations live in objects that outlast the manager. The Unity Ads listener is held as
// the manager itself, so it has to be withdrawn before the object goes; the pointer stays null
// when no listener was added.
void MarloAdsManager::OnDestroy() {
    if (unityAdsListenedTo_ != nullptr) unityAdsListenedTo_->RemoveListener(*this);
    for (const auto& [event, id] : crossPromoSubscriptions_)
        event->Remove(id);
    crossPromoSubscriptions_.clear();
}

void MarloAdsManager::Start() {
    // A manager that stepped aside in Awake is only destroyed at the end of the frame, after its Start.
    if (_instance.Get() != this) return;
    // The manager is passed along because the configuration fields are written on it. Networks
    // start only from the populated callback, not from here.
    AdMediationServerController::Instance().DownloadAdsData(*this);
}

void MarloAdsManager::ReadJsonAdsDataFromFile() {
    // A missing resource is taken as a text that does not parse: the empty configuration.
    const auto text = services::GetResources().LoadText(MarloConstants::FILE_PATH_ADSDATA);
    AdMediationServerController::Instance().populateMarloAdsParamsFromFile(text.value_or(""), *this);
}

void MarloAdsManager::AdMediationServerController_onPopulateMarloAdsParmsCallback() {
    IntializeAdnetworks();
}

// The switch is read from the shared manager, and a missing one counts as disabled. This outer
// check matters because not every initialiser asks the gate itself: InitializeISBanner does not.
void MarloAdsManager::IntializeAdnetworks() {
    MarloAdsManager* shared = Instance();
    if (shared == nullptr || !shared->_AllEnabled) return;
    initializeAdmob();
    intializeUnityAds();
    intializeMarloVrossPromotion();
    InitializeIronSource();
    InitializeAppLovin();
}

// The common gate for show, request and banner calls. It reads the current value at each call, so
// a configuration applied later takes effect on the next call without further work.
bool MarloAdsManager::ShouldProceedForAds() {
    if (_AllEnabled) return true;
    MarloLogsManager::DebugLog(*this, "Ads are disabled From Server");
    return false;
}

// The reference points into the live record and is good only until _marloAdNetworkIDS is replaced,
// so read it and let it go.
const MarloAdNetworkIDS& MarloAdsManager::Ids() {
    // An absent ids record counts as every id empty; reading it must not make one up, as the
    // configuration keeps what the server gave.
    static const MarloAdNetworkIDS none;
    return _marloAdNetworkIDS ? *_marloAdNetworkIDS : none;
}

MarloAdNetworkIDS& MarloAdsManager::MutableIds() {
    // Only for writing back a test id, which exists only in a present record.
    if (!_marloAdNetworkIDS) _marloAdNetworkIDS = std::make_shared<MarloAdNetworkIDS>();
    return *_marloAdNetworkIDS;
}

// ---------------------------------------------------------------------------------------------
// The placement walk

namespace {

// Returns null alike for an absent mediation, an absent list and a name that is not listed. With
// duplicate names the first entry wins. The result points into the configuration's own vector and
// must not be kept across a change to it.
const PlaceHolder* FindPlacement(const std::optional<std::vector<PlaceHolder>>* placements,
                                 PlaceholderName name) {
    if (placements == nullptr || !placements->has_value()) return nullptr;
    for (const PlaceHolder& placement : **placements) {
        if (placement._placeholderName == name) return &placement;
    }
    return nullptr;
}

// A template because interstitial and rewarded mediations are different types with the same
// _placeHolder field. It returns the field's address, so nothing is copied and the caller takes no
// share in the ownership.
template <class Mediation>
const std::optional<std::vector<PlaceHolder>>* PlacementsOf(const std::shared_ptr<Mediation>& mediation) {
    return mediation ? &mediation->_placeHolder : nullptr;
}

// Must match the cases of ShowInterstitialOn and ShowRewardedOn. A network added only to those
// switches would still be turned away by the walks, and one added only here would reach their
// default and count as not shown.
bool HasAdapter(AdNetworkName network) {
    return network == AdNetworkName::ADMOB || network == AdNetworkName::UNITY ||
           network == AdNetworkName::APPLOVIN || network == AdNetworkName::IRONSOURCE;
}

}  // namespace

// With the list FACEBOOK, MARLOADS, ADMOB, where the cross promotion has nothing to show and AdMob
// is loaded, FACEBOOK is skipped, MARLOADS returns false and the walk moves on, then ADMOB starts
// and its reload is scheduled. If no network starts, the call ends quietly.
void MarloAdsManager::ShowInterstitial(PlaceholderName placeholderName) {
    if (!ShouldProceedForAds()) return;
    const std::string name = ToString(placeholderName);
    const PlaceHolder* placement = FindPlacement(
        _marloAdType ? PlacementsOf(_marloAdType->_marloInterstitialMediation) : nullptr, placeholderName);
    if (placement == nullptr) {
        MarloLogsManager::DebugLog(*this, "ShowInterstitial(): PlaceholderName ", name,
                                   " Not Found Write in Json Server File or in Code");
        return;
    }
    MarloLogsManager::DebugLog(*this, "ShowInterstitial(): PlaceholderName ", name, " Found");
    // A copy: a show may replace the configuration's records.
    const std::vector<AdNetworkName> networks =
        placement->_adNetworkName.value_or(std::vector<AdNetworkName>{});
    for (const AdNetworkName network : networks) {
        const std::string networkName = ToString(network);
        // Passed over without a log line, unlike the unhandled networks below.
        if (network == AdNetworkName::FACEBOOK) continue;
        if (!HasAdapter(network) && network != AdNetworkName::MARLOADS) {
            MarloLogsManager::DebugLog(*this, "ShowInterstitial(): Adnetwork ", networkName,
                                       " Not Found Write in Json Server File or in Code");
            continue;
        }
        MarloLogsManager::DebugLog(*this, "ShowInterstitial(): Adnetwork ", networkName, " Found");
        // Handled apart from the adapters because RequestInterstitialCR has no case for it: a
        // successful show ends the walk without scheduling a reload.
        if (network == AdNetworkName::MARLOADS) {
            if (ShowMarloAdsInterstitial()) return;
            continue;
        }
        if (ShowInterstitialOn(network)) {
            StartCoroutine(RequestInterstitialCR(network));
            return;
        }
    }
}

void MarloAdsManager::ShowRewardedVideo(PlaceholderName placeholderName,
                                        OnRewardedComplete rewardedcallback) {
    if (!ShouldProceedForAds()) return;
    // One callback is kept at a time, so a reward goes to the latest request that passed the gate.
    // It is stored before the walk because the reward handlers find it only through this field.
    tmpOnRewardedComplete = std::move(rewardedcallback);
    const std::string name = ToString(placeholderName);
    const PlaceHolder* placement = FindPlacement(
        _marloAdType ? PlacementsOf(_marloAdType->_marloRewardedMediation) : nullptr, placeholderName);
    if (placement == nullptr) {
        MarloLogsManager::DebugLog(*this, "ShowRewardedVideo(): PlaceholderName ", name,
                                   " Not Found Write in Json Server File or in Code");
        // An unlisted placement is only logged. The alert at the end is for a placement that was
        // found but had no ad to show.
        return;
    }
    MarloLogsManager::DebugLog(*this, "ShowRewardedVideo(): PlaceholderName ", name, " Found");
    // Copied for the same reason as in ShowInterstitial. An absent list becomes an empty one, so
    // the loop is skipped and the alert appears.
    const std::vector<AdNetworkName> networks =
        placement->_adNetworkName.value_or(std::vector<AdNetworkName>{});
    for (const AdNetworkName network : networks) {
        const std::string networkName = ToString(network);
        if (network == AdNetworkName::FACEBOOK) continue;
        if (!HasAdapter(network)) {
            // An unhandled network ends the walk: no later network is tried and no alert shown.
            MarloLogsManager::DebugLog(*this, "ShowRewardedVideo(): Adnetwork ", networkName,
                                       " Not Found Write in Json Server File or in Code");
            return;
        }
        MarloLogsManager::DebugLog(*this, "ShowRewardedVideo(): Adnetwork ", networkName, " Found");
        // True means that the show began, not that a reward was earned. The reward comes
        // separately through the network's own event.
        if (ShowRewardedOn(network)) {
            StartCoroutine(RequestRewardedCR(network));
            return;
        }
    }
    // Reached when each adapter tried returned false, or when the list was empty or held nothing
    // but FACEBOOK.
    MarloNativePopup::MarloNativeAlertAndroid::showAlertBox("Rewarded video not available, Try again later.");
}

// False tells the walk to try the next network. The default is a fallback, since HasAdapter has
// already filtered the callers' values.
bool MarloAdsManager::ShowInterstitialOn(AdNetworkName network) {
    switch (network) {
        case AdNetworkName::ADMOB:
            return showAdmobInterstitial();
        case AdNetworkName::UNITY:
            return ShowUnityInterstitial();
        case AdNetworkName::APPLOVIN:
            return ShowAppLovinInterstitial();
        case AdNetworkName::IRONSOURCE:
            return ShowISInterstitial();
        default:
            return false;
    }
}

bool MarloAdsManager::ShowRewardedOn(AdNetworkName network) {
    switch (network) {
        case AdNetworkName::ADMOB:
            return showAdmobRewardedAds();
        case AdNetworkName::UNITY:
            return ShowUnityRewardedAds();
        case AdNetworkName::APPLOVIN:
            return ShowApplovinRewarded();
        case AdNetworkName::IRONSOURCE:
            return ShowISRewarded();
        default:
            return false;
    }
}

// The network is taken by value, so it survives the suspension. The wait lets the show get under
// way before the same network is asked for its next ad.
engine::Routine MarloAdsManager::RequestInterstitialCR(AdNetworkName adNetworkName) {
    co_await engine::WaitForSeconds(1.0);
    switch (adNetworkName) {
        case AdNetworkName::ADMOB:
            RequestAdmobInterstitial();
            break;
        case AdNetworkName::UNITY:
            RequestUnityInterstitial();
            break;
        case AdNetworkName::APPLOVIN:
            RequestAppLovinInterstitial();
            break;
        case AdNetworkName::IRONSOURCE:
            RequestISInterstitial();
            break;
        default:
            break;
    }
}

// IRONSOURCE has no case here, so after a rewarded show on it the wait ends without a request.
engine::Routine MarloAdsManager::RequestRewardedCR(AdNetworkName adNetworkName) {
    co_await engine::WaitForSeconds(1.0);
    switch (adNetworkName) {
        case AdNetworkName::ADMOB:
            RequestAdmobRewardedVideo();
            break;
        case AdNetworkName::UNITY:
            RequestUnityRewardedAds();
            break;
        case AdNetworkName::APPLOVIN:
            RequestAppLovinRewarded();
            break;
        default:
            break;
    }
}

void MarloAdsManager::DeliverReward() {
    // Sound is resumed before the callback runs, so it comes back even when no callback was given
    // and the callback can already play audio.
    media::AudioListener::pause = false;
    // A copy: the callback may make a new rewarded request, which replaces the stored one.
    const OnRewardedComplete callback = tmpOnRewardedComplete;
    // Invoking an empty std::function throws, hence the check. Both texts are fixed, so the caller
    // cannot tell from them which network paid the reward.
    if (callback) callback("incentivized_result_complete", "Marlo_rewardedReceiveReward");
}
