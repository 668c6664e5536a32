/*
 * Requests the JSON document named after the running app's package and copies its analytics
 * switches and ids into the manager. DownloadAllJsonData uses the manager's own request and wait
 * routines, then gives the outcome to a shared helper together with two handlers, one for the
 * shipped copy and one for the downloaded document. Shipped text that parses is applied by the
 * same method as a download. The static event comes after the manager's fields are written, so a
 * subscriber can read them at once.
 */
#include "sdk/analytics/MarloAnalyticsServerController.h"

#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "sdk/analytics/MarloAnalyticConstants.h"
#include "sdk/analytics/MarloAnalyticsManager.h"
#include "sdk/support/ConfigDownload.h"
#include "sdk/support/ConfigReading.h"
#include "sdk/support/MarloLogsManager.h"

using services::JsonValue;

std::unique_ptr<MarloAnalyticsServerController> MarloAnalyticsServerController::_instance;
MarloAnalyticsServerController::OnPopulateMarloAdsParm
    MarloAnalyticsServerController::onPopulateMarloAdsParmsCallback;

namespace {

// Only true switches analytics on: the boolean, or the text "true" in any letter case.
bool ReadSwitch(const JsonValue& value) {
    if (value.IsBool()) return *value.AsBool();
    // A number such as 1 is neither a boolean nor a string, so it reads as false.
    return value.IsString() && sdk::NormalizedText(value) == "true";
}

// An id is a string; anything else under its key leaves the id without a value.
std::optional<std::string> ReadId(const JsonValue& ids, std::string_view key) {
    const auto value = ids.Find(key);
    return value ? value->AsString() : std::nullopt;
}

}  // namespace

MarloAnalyticsServerController& MarloAnalyticsServerController::Instance() {
    // The setting is read only when the object is created, so a later change to it does not reach
    // an existing controller through here.
    if (!_instance) {
        _instance = std::make_unique<MarloAnalyticsServerController>();
        _instance->baseURL = services::GetSettings().GetString("analytics.base_url");
    }
    return *_instance;
}

engine::Routine MarloAnalyticsServerController::DownloadAllJsonData(
    engine::Ref<MarloAnalyticsManager> analyticsManager) {
    // For a package com.example.game this gives com.example.game.json. It is joined to baseURL
    // without a separator, hence the slash baseURL must end in.
    packagesURL = services::App().packageId + ".json";
    const auto www = analyticsManager->GetAdsJson(baseURL + packagesURL);
    co_await analyticsManager->WaitForRequest(www);
    // The routine ends with its manager, so the manager is still there.
    MarloAnalyticsManager& manager = *analyticsManager;
    // Both handlers hold the manager by plain reference, so they must not be kept for use after it
    // is gone.
    sdk::HandleConfigOutcome(www->Result(), {*this, manager.gameObject(), packagesURL, "AllJsonData: ",
                                             [&manager] { manager.ReadJsonAdsDataFromFile(); },
                                             [this, &manager](const JsonValue& document) {
                                                 populateMarloAnalyticsParamsFromResponse(document, manager);
                                             }});
}

void MarloAnalyticsServerController::populateMarloAnalyticsParamsFromFile(
    std::string_view jsonAdsDataString, MarloAnalyticsManager& analyticsManager) {
    if (const auto document = sdk::ParseDocument(jsonAdsDataString)) {
        populateMarloAnalyticsParamsFromResponse(*document, analyticsManager);
    } else {
        // Unparsable text clears the manager's settings, while a parsed document without the
        // switch leaves them as they were.
        PopulateMarloAnalyticsParamsEmpty(analyticsManager);
    }
}

void MarloAnalyticsServerController::populateMarloAnalyticsParamsFromResponse(
    const JsonValue& responseDic, MarloAnalyticsManager& analyticsManager) {
    const auto enabled = responseDic.Find(MarloAnalyticConstants::KEY_AnalyticsEnabled);
    // A missing switch counts as off. The return comes before any field is written and before the
    // event.
    if (!enabled || !ReadSwitch(*enabled)) {
        MarloLogsManager::DebugLog(analyticsManager, "Analytics are Disabled From Server Side");
        return;
    }
    analyticsManager._AnalyticsEnabled = true;
    MarloLogsManager::DebugLog(analyticsManager, "Analytics are enabled From Server Side");
    if (const auto debug = responseDic.Find(MarloAnalyticConstants::KEY_DebugMode)) {
        analyticsManager._DebugMode = ReadSwitch(*debug);
    }
    if (const auto ids = responseDic.Find(MarloAnalyticConstants::KEY_AnalyticsIDs)) {
        // Both ids are replaced together: one missing from the document ends up without a value
        // and does not keep its authored one.
        analyticsManager._adAnalyticsIDS = {ReadId(*ids, MarloAnalyticConstants::KEY_FlurryID),
                                            ReadId(*ids, MarloAnalyticConstants::KEY_OneSignalID)};
    } else {
        MarloLogsManager::DebugLogError(*this, "Error in json response format");
    }
    if (onPopulateMarloAdsParmsCallback.HasSubscribers()) onPopulateMarloAdsParmsCallback.Raise();
}

void MarloAnalyticsServerController::PopulateMarloAnalyticsParamsEmpty(
    MarloAnalyticsManager& analyticsManager) {
    analyticsManager._AnalyticsEnabled = false;
    analyticsManager._DebugMode = false;
    // These ids hold a value, the empty string, unlike a missing id from ReadId, so a reader has
    // to test for emptiness as well.
    analyticsManager._adAnalyticsIDS = {std::string(), std::string()};
}
