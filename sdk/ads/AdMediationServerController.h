#pragma once
// Fetches the ads configuration of the running app, falls back to the copy that ships with the
// app, and applies the outcome to the ads manager's four configuration fields.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/Json.h"

class MarloAdsManager;

class AdMediationServerController final : public engine::Object {
  public:
    std::string_view TypeName() const override { return "AdMediationServerController"; }

    // The server's base address, ending in "AdsMediation/" (the setting ads.base_url).
    std::string baseURL;
    // The document last requested: the package identifier and ".json".
    std::string packagesURL;

    // The shared downloader, created on first use.
    static AdMediationServerController& Instance();

    // Raised when a configuration with ads enabled and placements has been applied.
    using OnPopulateMarloAdsParm = engine::Event<>;
    static OnPopulateMarloAdsParm onPopulateMarloAdsParmsCallback;

    // Downloads in the background and applies the outcome to `marloAdsManager` on the main thread.
    void DownloadAdsData(MarloAdsManager& marloAdsManager);
    // Parses a configuration text and applies it; a text that does not parse applies the empty one.
    void populateMarloAdsParamsFromFile(std::string_view jsonAdsDataString, MarloAdsManager& marloAdsManager);
    void populateMarloAdsParamsFromResponse(const services::JsonValue& document,
                                            MarloAdsManager& marloAdsManager);
    void populateMarloAdsParamsEmpty(MarloAdsManager& marloAdsManager);

  private:
    static std::unique_ptr<AdMediationServerController> _instance;
    engine::Routine Download(engine::Ref<MarloAdsManager> marloAdsManager, std::string url);
};
