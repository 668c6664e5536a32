#pragma once
// The single ads component of the game. It owns the ads configuration and has it downloaded
// on its first frame; the populated event of the downloader starts the ad networks.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "sdk/ads/AdsModel.h"

class MarloAdsManager : public engine::Component {
    POUNCE_COMPONENT(MarloAdsManager)

  public:
    // The configuration; written by the downloader, read by everything else.
    bool _AllEnabled = false;
    bool _TestMode = false;
    std::shared_ptr<MarloAdType> _marloAdType;
    std::shared_ptr<MarloAdNetworkIDS> _marloAdNetworkIDS;

    // The overlay shown while an interstitial is being fetched, authored with the scene.
    engine::Ref<engine::GameObject> _adLoadingImg;
    bool isFromAwake = false;

    // The shared manager, or null when no manager exists in the loaded scenes.
    static MarloAdsManager* Instance();

    // Loads the configuration that ships with the app and applies it.
    void ReadJsonAdsDataFromFile();
    void AdMediationServerController_onPopulateMarloAdsParmsCallback();
    void IntializeAdnetworks();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    static engine::Ref<MarloAdsManager> _instance;
    engine::Event<>::Id populatedSubscription_ = 0;
};
