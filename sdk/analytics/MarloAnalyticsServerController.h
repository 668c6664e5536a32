#pragma once
// Fetches the analytics configuration of the running app, falls back to the copy that ships
// with the app, and applies it to the analytics manager.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/Json.h"

class MarloAnalyticsManager;

class MarloAnalyticsServerController final : public engine::Object {
  public:
    std::string_view TypeName() const override { return "MarloAnalyticsServerController"; }

    // The server's base address, ending in "MarloAnalytics/" (the setting analytics.base_url).
    std::string baseURL;
    // The document last requested: the package identifier and ".json".
    std::string packagesURL;

    static MarloAnalyticsServerController& Instance();

    // Raised when a configuration that switches analytics on has been applied.
    using OnPopulateMarloAdsParm = engine::Event<>;
    static OnPopulateMarloAdsParm onPopulateMarloAdsParmsCallback;

    // Fetches and applies the configuration; the routine ends when that step has ended,
    // whatever its outcome.
    engine::Routine DownloadAllJsonData(engine::Ref<MarloAnalyticsManager> analyticsManager);
    void populateMarloAnalyticsParamsFromFile(std::string_view jsonAdsDataString,
                                              MarloAnalyticsManager& analyticsManager);
    void populateMarloAnalyticsParamsFromResponse(const services::JsonValue& responseDic,
                                                  MarloAnalyticsManager& analyticsManager);
    void PopulateMarloAnalyticsParamsEmpty(MarloAnalyticsManager& analyticsManager);

  private:
    static std::unique_ptr<MarloAnalyticsServerController> _instance;
};
