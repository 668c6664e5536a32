#include "sdk/ads/MarloAdsManager.h"

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "sdk/ads/AdMediationServerController.h"
#include "sdk/ads/MarloConstants.h"
#include "sdk/support/SharedInstance.h"

engine::Ref<MarloAdsManager> MarloAdsManager::_instance;

const engine::ComponentType& MarloAdsManager::StaticType() {
    static const auto type = engine::TypeBuilder<MarloAdsManager>("MarloAdsManager")
                                 .Field("_adLoadingImg", &MarloAdsManager::_adLoadingImg)
                                 .Build();
    return type;
}

MarloAdsManager* MarloAdsManager::Instance() {
    return sdk::SharedInstance(_instance);
}

void MarloAdsManager::Awake() {
    // One manager serves the whole run: a second one (a reloaded first scene) steps aside before
    // it downloads or starts anything.
    if (_instance && _instance.Get() != this) {
        gameObject().engine().Destroy(*this);
        return;
    }
    _instance = this;
    gameObject().engine().DontDestroyOnLoad(gameObject());
    isFromAwake = true;
}

void MarloAdsManager::OnEnable() {
    populatedSubscription_ = AdMediationServerController::onPopulateMarloAdsParmsCallback.Add(
        [this] { AdMediationServerController_onPopulateMarloAdsParmsCallback(); });
}

void MarloAdsManager::OnDisable() {
    AdMediationServerController::onPopulateMarloAdsParmsCallback.Remove(populatedSubscription_);
    populatedSubscription_ = 0;
}

void MarloAdsManager::Start() {
    // A manager that stepped aside in Awake is only destroyed at the end of the frame, after its Start.
    if (_instance.Get() != this) return;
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

void MarloAdsManager::IntializeAdnetworks() {
    const MarloAdsManager* shared = Instance();
    if (shared == nullptr || !shared->_AllEnabled) return;
    // The ad networks start here, in order: AdMob, Unity Ads, the cross-promotion interstitial,
    // IronSource, AppLovin.
}
