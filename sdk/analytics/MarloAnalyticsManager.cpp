/*
 * Sends the game's events to Flurry and the engine's analytics, and starts both services once
 * their configuration has been filled in. Waking claims the shared instance and opens LogEvent;
 * enabling subscribes to the server controller's event; Start then runs the download. When the
 * controller reports that the parameters are populated, the callback starts the networks. Events
 * given as enumeration values are first turned into texts and then take the same path as plain
 * names.
 */
#include "sdk/analytics/MarloAnalyticsManager.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/services/Printable.h"
#include "platform/services/Services.h"
#include "platform/vendors/Vendors.h"
#include "sdk/analytics/MarloAnalyticConstants.h"
#include "sdk/analytics/MarloAnalyticsServerController.h"
#include "sdk/support/MarloLogsManager.h"
#include "sdk/support/SharedInstance.h"

// The authored ids: {"_FlurryID": "...", "_OneSignalID": "..."}, either may be null or missing.
template <>
struct engine::FieldTraits<MarloAdAnalyticsIDS> {
    static constexpr std::string_view kKind = "object {_FlurryID, _OneSignalID}";
    static std::optional<std::string> Read(const FieldSource& s, MarloAdAnalyticsIDS& out) {
        return ReadRecord(s, out,
                          {Member("_FlurryID", &MarloAdAnalyticsIDS::_FlurryID),
                           Member("_OneSignalID", &MarloAdAnalyticsIDS::_OneSignalID)});
    }
};

engine::Ref<MarloAnalyticsManager> MarloAnalyticsManager::_instance;

const engine::ComponentType& MarloAnalyticsManager::StaticType() {
    // Built on the first call and reused afterwards. The quoted names tie stored settings to the
    // members, so renaming one cuts it off from data already written.
    static const auto type = engine::TypeBuilder<MarloAnalyticsManager>("MarloAnalyticsManager")
                                 .Field("_AnalyticsEnabled", &MarloAnalyticsManager::_AnalyticsEnabled)
                                 .Field("_DebugMode", &MarloAnalyticsManager::_DebugMode)
                                 .Field("_adAnalyticsIDS", &MarloAnalyticsManager::_adAnalyticsIDS)
                                 .Build();
    return type;
}

MarloAnalyticsManager* MarloAnalyticsManager::Instance() {
    return sdk::SharedInstance(_instance);
}

void MarloAnalyticsManager::Awake() {
    // The manager that woke last serves: a reloaded first scene's manager takes over.
    sdk::ClaimSharedInstance(_instance, *this, sdk::StepAside::Never);
    // Until this is set, LogEvent refuses every event with an error message.
    isFromAwake = true;
}

void MarloAnalyticsManager::OnEnable() {
    // The callback holds a bare pointer to this manager, so OnDisable has to remove it with the
    // token kept here.
    populatedSubscription_ = MarloAnalyticsServerController::onPopulateMarloAdsParmsCallback.Add(
        [this] { MarloAnalyticsServerController_onPopulateMarloAdsParmsCallback(); });
}

void MarloAnalyticsManager::OnDisable() {
    MarloAnalyticsServerController::onPopulateMarloAdsParmsCallback.Remove(populatedSubscription_);
    populatedSubscription_ = 0;
}

void MarloAnalyticsManager::Start() {
    StartCoroutine(FirstFrame());
}

// The launch event waits until the download routine has ended. It carries the package id, so
// "com.example.game" is reported as "GameLaunch-com.example.game", unlike the plain "GameLaunch"
// of the enumeration.
engine::Routine MarloAnalyticsManager::FirstFrame() {
    co_await MarloAnalyticsServerController::Instance().DownloadAllJsonData(this);
    LogEvent("GameLaunch-" + services::App().packageId);
}

void MarloAnalyticsManager::OnApplicationPause(bool paused) {
    LogEvent(paused ? MarloAnalyticsEvent::OnApplicationPause : MarloAnalyticsEvent::OnApplicationResume);
}

void MarloAnalyticsManager::OnApplicationQuit() {
    LogEvent(MarloAnalyticsEvent::OnApplicationQuit);
}

// ---------------------------------------------------------------------------------------------
// Events

void MarloAnalyticsManager::LogEvent(std::string_view EventName) {
    if (!isFromAwake) {
        MarloLogsManager::DebugLogError(*this, "LOAD SPLASH SCREEN ANALYTICS NOT WORKING...");
        return;
    }
    // One owned copy serves the log and both services, as the view need not outlive the call or
    // end in a null character.
    const std::string name(EventName);
    if (_DebugMode)
        MarloLogsManager::DebugLog(*this, "MarloAnalytics EVENT: ", MarloLogsManager::Outside{name});
    vendors::GetFlurry().LogEvent(name);
    vendors::GetEngineAnalytics().CustomEvent(name);
}

// Supplies 0 as the number, so LevelPlay sent this way becomes "level-0-play".
void MarloAnalyticsManager::LogEvent(MarloAnalyticsEvent marloAnalyticsEvent) {
    LogEvent(getStringFromEventType(marloAnalyticsEvent, 0));
}

void MarloAnalyticsManager::LogEvent(MarloAnalyticsEvent marloAnalyticsEvent, int32_t number) {
    LogEvent(getStringFromEventType(marloAnalyticsEvent, number));
}

// The event's value picks one of three tables: 0 to 12 are fixed names, 13 to 27 are wrapped
// around the number, and 28 to 30 are application events. LevelComplete is 26, so with number 5 it
// takes row 26 - 13 = 13 and gives "level-5-complete". The number is ignored outside the middle
// range.
std::string MarloAnalyticsManager::getStringFromEventType(MarloAnalyticsEvent marloAnalyticsEvent,
                                                          int32_t number) {
    static constexpr const char* kFixedNames[] = {
        "GameLaunch",           "play-btn-click", "settings-btn-click", "rateus-btn-click",
        "rateus-in-game",       "rateus-yes",     "rateus-no",          "moregames-btn-click",
        "exit-btn-click",       "help-ban-click", "shop-open",          "watch-video-UnlcokLVL",
        "watch-video-EarnCoins"};
    static constexpr std::pair<const char*, const char*> kNumberedNames[] = {
        {"player-", "-purchased"}, {"player-", "-selected"},      {"vehicle-", "-purchased"},
        {"vehicle-", "-selected"}, {"weapon-", "-purchased"},     {"weapon-", "-selected"},
        {"tool-", "-purchased"},   {"tool-", "-selected"},        {"item-", "-purchased"},
        {"item-", "-selected"},    {"iap-bundle-", "-purchased"}, {"level-", "-play"},
        {"level-", "-failed"},     {"level-", "-complete"},       {"gamemode-", "-selected"}};
    static constexpr const char* kAppNames[] = {"OnApplicationPause", "OnApplicationResume",
                                                "OnApplicationQuit"};

    const int32_t value = static_cast<int32_t>(marloAnalyticsEvent);
    if (value >= 0 && value <= 12) return kFixedNames[value];
    if (value >= 13 && value <= 27) {
        // Widened first: the magnitude of the lowest 32-bit number does not fit in 32 bits.
        const int64_t magnitude = number < 0 ? -static_cast<int64_t>(number) : number;
        const auto& [prefix, suffix] = kNumberedNames[value - 13];
        // The sign is dropped, so -3 and 3 give the same name.
        return prefix + std::to_string(magnitude) + suffix;
    }
    if (value >= 28 && value <= 30) return kAppNames[value - 28];
    // Reached by a number cast to the enumeration that lies outside 0 to 30.
    return "unrecognized";
}

// ---------------------------------------------------------------------------------------------
// Configuration and start-up of the services

std::shared_ptr<services::HttpRequest> MarloAnalyticsManager::GetAdsJson(std::string url) {
    return services::Http().Get(std::move(url));
}

// The request is taken by value, so the suspended routine shares its ownership and keeps it alive
// until it completes.
engine::Routine MarloAnalyticsManager::WaitForRequest(std::shared_ptr<services::HttpRequest> www) {
    co_await www;
}

void MarloAnalyticsManager::ReadJsonAdsDataFromFile() {
    // A missing resource counts as a text that does not parse.
    const auto text = services::GetResources().LoadText(MarloAnalyticConstants::FILE_PATH_AnalyticData);
    MarloLogsManager::DebugLog(*this, "jsonString: ", text ? std::string_view(*text) : "");
    // Hands over this manager as the object to fill.
    MarloAnalyticsServerController::Instance().populateMarloAnalyticsParamsFromFile(text.value_or(""), *this);
}

void MarloAnalyticsManager::MarloAnalyticsServerController_onPopulateMarloAdsParmsCallback() {
    IntializeNetworks();
}

bool MarloAnalyticsManager::ShouldProceedForAnalytics() {
    if (_AnalyticsEnabled) return true;
    MarloLogsManager::DebugLog(*this, "Analytics are disabled From Server");
    return false;
}

// When analytics are disabled, neither service is started. Otherwise the two are independent: a
// missing Flurry id makes IntializeFlurry return early, and the engine's analytics, which need no
// id, still start.
void MarloAnalyticsManager::IntializeNetworks() {
    if (!ShouldProceedForAnalytics()) return;
    IntializeFlurry();
    IntializeEngineAnalytics();
}

void MarloAnalyticsManager::IntializeFlurry() {
    // Presence is tested before emptiness, because the id may be null or missing in the authored
    // data.
    if (!_adAnalyticsIDS._FlurryID || _adAnalyticsIDS._FlurryID->empty()) {
        MarloLogsManager::DebugLog(*this, "Flurry Id empty");
        return;
    }
    constexpr int kFlurryLogLevelVerbose = 2;
    // The log level is fixed at verbose; _DebugMode decides whether Flurry logs at all. The value
    // is read at this moment, so later changes do not reach Flurry from here.
    vendors::GetFlurry().Start(
        {.crashReporting = true, .logEnabled = _DebugMode, .logLevel = kFlurryLogLevelVerbose},
        *_adAnalyticsIDS._FlurryID);
}

void MarloAnalyticsManager::IntializeEngineAnalytics() {
    vendors::GetEngineAnalytics().GameStart();
    vendors::GetEngineAnalytics().SetDebugMode(_DebugMode);
}
