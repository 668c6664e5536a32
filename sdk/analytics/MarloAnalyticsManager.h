#pragma once
// The one entry point for analytics events: each event goes by name to Flurry and to the engine's
// analytics service. The manager fetches its configuration on its first frame, starts both
// services when the configuration switches analytics on, and reports the app's launch, pause,
// resume and quit by itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/services/Http.h"
#include "sdk/analytics/MarloAnalyticsEvent.h"

struct MarloAdAnalyticsIDS {
    std::optional<std::string> _FlurryID;     // the Flurry API key
    std::optional<std::string> _OneSignalID;  // kept; nothing reads it
};

class MarloAnalyticsManager : public engine::Component {
    POUNCE_COMPONENT(MarloAnalyticsManager)

  public:
    bool isFromAwake = false;
    // Authored with the scene, then written by the configuration.
    bool _AnalyticsEnabled = false;
    bool _DebugMode = false;
    MarloAdAnalyticsIDS _adAnalyticsIDS;

    // The registered manager, or one found among the loaded scenes; null when none exists.
    static MarloAnalyticsManager* Instance();

    void LogEvent(std::string_view EventName);
    void LogEvent(MarloAnalyticsEvent marloAnalyticsEvent);
    // Level and item events carry a number, written without its sign.
    void LogEvent(MarloAnalyticsEvent marloAnalyticsEvent, int32_t number);

    // The configuration download: the request, the wait for it, and the shipped fallback.
    std::shared_ptr<services::HttpRequest> GetAdsJson(std::string url);
    engine::Routine WaitForRequest(std::shared_ptr<services::HttpRequest> www);
    void ReadJsonAdsDataFromFile();
    void IntializeNetworks();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    static std::string getStringFromEventType(MarloAnalyticsEvent marloAnalyticsEvent, int32_t number);
    bool ShouldProceedForAnalytics();
    void IntializeFlurry();
    void IntializeEngineAnalytics();
    void MarloAnalyticsServerController_onPopulateMarloAdsParmsCallback();
    engine::Routine FirstFrame();

    static engine::Ref<MarloAnalyticsManager> _instance;
    engine::Event<>::Id populatedSubscription_ = 0;
};
