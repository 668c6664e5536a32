/*
 * Turns an ads document into the enabled flag, test mode, ids and placements held by the ads
 * manager. DownloadAdsData starts Download as a routine on the manager, and a fetched document
 * goes to populateMarloAdsParamsFromResponse. Text read from a file joins the same path once
 * parsed, so both sources obey the same rules. Unparsable text and a document with ads disabled
 * both end in populateMarloAdsParamsEmpty. The readers in the unnamed namespace build new records,
 * which then replace the manager's old ones.
 */
#include "sdk/ads/AdMediationServerController.h"

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "sdk/ads/MarloAdsManager.h"
#include "sdk/ads/MarloConstants.h"
#include "sdk/ads/MarloUtils.h"
#include "sdk/support/ConfigDownload.h"
#include "sdk/support/ConfigReading.h"
#include "sdk/support/MarloLogsManager.h"

using services::JsonValue;

std::unique_ptr<AdMediationServerController> AdMediationServerController::_instance;
// The event is static, so code can subscribe before Instance has created the downloader.
AdMediationServerController::OnPopulateMarloAdsParm
    AdMediationServerController::onPopulateMarloAdsParmsCallback;

namespace {

std::optional<JsonValue> Member(const JsonValue& parent, std::string_view key) {
    return parent.Find(key);
}

// A value reads as true unless its text, trimmed, is "false" in any letter case or empty;
// a missing key reads as false.
bool ReadBool(const JsonValue& parent, std::string_view key) {
    const auto value = Member(parent, key);
    if (!value) return false;
    const std::string text = sdk::NormalizedText(*value);
    // For example, " FALSE " normalises to "false" and reads as false, while "0" and "no" read as
    // true.
    return !text.empty() && text != "false";
}

// Keeps a missing key (no value) apart from a key with empty text (""); IsEmptyId later treats
// both as empty.
std::optional<std::string> ReadString(const JsonValue& parent, std::string_view key) {
    const auto value = Member(parent, key);
    if (!value) return std::nullopt;
    return value->Text();
}

// A missing key behaves as an empty object.
JsonValue ObjectOrEmpty(const JsonValue& parent, std::string_view key) {
    return Member(parent, key).value_or(JsonValue());
}

// A missing key or a value that is not an array gives an empty list, never an absent one. Each
// array item adds one entry in document order, which matters because networks are tried first to
// last.
std::vector<AdNetworkName> ReadNetworks(const JsonValue& parent) {
    std::vector<AdNetworkName> networks;
    const auto list = Member(parent, MarloConstants::KEY_Network);
    if (!list || !list->IsArray()) return networks;
    for (const JsonValue& name : list->Items()) {
        networks.push_back(MarloUtils::GetNetworkNameEnumFromString(name.Text()));
    }
    return networks;
}

// Each member of the placeholder object becomes one record: its key selects the placement and its
// value holds the network list. A section without that object yields an empty list.
std::vector<PlaceHolder> ReadPlacements(const JsonValue& section) {
    std::vector<PlaceHolder> placements;
    for (const auto& [key, value] : ObjectOrEmpty(section, MarloConstants::KEY_placeholder).Members()) {
        placements.push_back({MarloUtils::GetPlaceholderNameEnumFromString(key), ReadNetworks(value)});
    }
    return placements;
}

// Starts from a new record, so an id missing from this document is absent afterwards and does not
// linger from an earlier configuration.
std::shared_ptr<MarloAdNetworkIDS> ReadIds(const JsonValue& ids) {
    auto record = std::make_shared<MarloAdNetworkIDS>();
    record->_admobAppID = ReadString(ids, MarloConstants::KEY_AdmobAppID);
    record->_admobBannerID = ReadString(ids, MarloConstants::KEY_AdmobBannerID);
    record->_admobInterstitialID = ReadString(ids, MarloConstants::KEY_AdmobInterstitialID);
    record->_admobRewardedID = ReadString(ids, MarloConstants::KEY_AdmobRewardedID);
    record->_unityAppID = ReadString(ids, MarloConstants::KEY_UnityAppID);
    record->_fbBannerID = ReadString(ids, MarloConstants::KEY_FBBannerID);
    record->_fbInterID = ReadString(ids, MarloConstants::KEY_FBInterID);
    record->_fbRewardedID = ReadString(ids, MarloConstants::KEY_FBRewardedID);
    record->_ISAPPID = ReadString(ids, MarloConstants::KEY_ISAPPID);
    record->_AppLovinSDKKey = ReadString(ids, MarloConstants::KEY_AppLovinSDKKey);
    record->_MopubBannerID = ReadString(ids, MarloConstants::KEY_MopubBannerID);
    record->_MopubInterstitialID = ReadString(ids, MarloConstants::KEY_MopubInterstitialID);
    record->_MopubRewardedID = ReadString(ids, MarloConstants::KEY_MopubRewardedID);
    return record;
}

// Creates all three mediation records even when their sections are missing, so code that follows
// the pointers finds a record. A missing banner section reads as disabled with an empty network
// list, and its position and size are whatever MarloUtils gives for an absent text.
std::shared_ptr<MarloAdType> ReadAdType(const JsonValue& adType) {
    auto record = std::make_shared<MarloAdType>();
    const JsonValue banner = ObjectOrEmpty(adType, MarloConstants::KEY_BanerAd);
    record->_marloBannerMediation = std::make_shared<MarloBannerMediation>();
    record->_marloBannerMediation->_isEnabled = ReadBool(banner, MarloConstants::KEY_Enabled);
    record->_marloBannerMediation->_position =
        MarloUtils::GetBannerPositionEnumFromString(ReadString(banner, MarloConstants::KEY_Position));
    record->_marloBannerMediation->_size =
        MarloUtils::GetBannerSizeEnumFromString(ReadString(banner, MarloConstants::KEY_Size));
    record->_marloBannerMediation->_adNetworkName = ReadNetworks(banner);
    record->_marloInterstitialMediation = std::make_shared<MarloInterstitialMediation>();
    record->_marloInterstitialMediation->_placeHolder =
        ReadPlacements(ObjectOrEmpty(adType, MarloConstants::KEY_Interstitial));
    record->_marloRewardedMediation = std::make_shared<MarloRewardedMediation>();
    record->_marloRewardedMediation->_placeHolder =
        ReadPlacements(ObjectOrEmpty(adType, MarloConstants::KEY_Rewarded));
    return record;
}

}  // namespace

AdMediationServerController& AdMediationServerController::Instance() {
    if (!_instance) {
        _instance = std::make_unique<AdMediationServerController>();
        // The setting is read once, at creation; changing ads.base_url later does not alter
        // baseURL.
        _instance->baseURL = services::GetSettings().GetString("ads.base_url");
    }
    return *_instance;
}

void AdMediationServerController::DownloadAdsData(MarloAdsManager& marloAdsManager) {
    // With package com.example.game the name is com.example.game.json. It is appended to baseURL
    // with no separator, so baseURL must already end in a slash.
    packagesURL = services::App().packageId + ".json";
    marloAdsManager.StartCoroutine(Download(&marloAdsManager, baseURL + packagesURL));
}

// The address is taken by value because a coroutine keeps its own copy of value parameters across
// a suspension, while a reference to the caller's temporary would dangle.
engine::Routine AdMediationServerController::Download(engine::Ref<MarloAdsManager> marloAdsManager,
                                                      std::string url) {
    const auto request = services::Http().Get(std::move(url));
    co_await request;
    // The routine ends with its manager, so the manager is still there.
    MarloAdsManager& manager = *marloAdsManager;
    // The first callback has the manager read its configuration from file; the second applies a
    // parsed document. Both use the manager reference taken after the wait.
    sdk::HandleConfigOutcome(request->Result(), {*this, manager.gameObject(), packagesURL, "AllDataJson: ",
                                                 [&manager] { manager.ReadJsonAdsDataFromFile(); },
                                                 [this, &manager](const JsonValue& document) {
                                                     populateMarloAdsParamsFromResponse(document, manager);
                                                 }});
}

void AdMediationServerController::populateMarloAdsParamsFromFile(std::string_view jsonAdsDataString,
                                                                 MarloAdsManager& marloAdsManager) {
    MarloLogsManager::DebugLog(marloAdsManager, "jsonString: ", jsonAdsDataString);
    if (const auto document = sdk::ParseDocument(jsonAdsDataString)) {
        populateMarloAdsParamsFromResponse(*document, marloAdsManager);
    } else {
        populateMarloAdsParamsEmpty(marloAdsManager);
    }
}

void AdMediationServerController::populateMarloAdsParamsFromResponse(const JsonValue& document,
                                                                     MarloAdsManager& marloAdsManager) {
    // A missing key reads as false, so a document as bare as {} clears the whole configuration.
    if (!ReadBool(document, MarloConstants::KEY_AllEnabled)) {
        MarloLogsManager::DebugLog(marloAdsManager, "Ads are Disabled From Server Side");
        populateMarloAdsParamsEmpty(marloAdsManager);
        return;
    }
    marloAdsManager._AllEnabled = true;
    MarloLogsManager::DebugLog(marloAdsManager, "Ads are enabled From Server Side");
    // The Has test is needed because ReadBool alone would turn a missing key into false; this way
    // the manager keeps its current test mode.
    if (document.Has(MarloConstants::KEY_TestMode)) {
        marloAdsManager._TestMode = ReadBool(document, MarloConstants::KEY_TestMode);
    }
    // Missing ids are logged but do not stop the rest: the manager keeps the ids it had and the
    // placements are still read.
    if (const auto ids = Member(document, MarloConstants::KEY_AdIDs)) {
        marloAdsManager._marloAdNetworkIDS = ReadIds(*ids);
    } else {
        MarloLogsManager::DebugLogError(*this, "Error in json response format");
    }
    const auto adType = Member(document, MarloConstants::KEY_ADTYPE);
    // Without placements the work ends here. The enabled flag, test mode and any ids are already
    // applied, the previous _marloAdType stays, and the event is not raised.
    if (!adType) return;
    marloAdsManager._marloAdType = ReadAdType(*adType);
    // Raised last, so subscribers see the new ids and placements together. The disabled path
    // returns earlier and raises nothing.
    if (onPopulateMarloAdsParmsCallback.HasSubscribers()) onPopulateMarloAdsParmsCallback.Raise();
}

// Replaces the old configuration, so nothing from an earlier document stays active. The mediation
// records exist but their lists are absent, whereas ReadAdType leaves lists that are present and
// possibly empty; readers must check for a value before using one.
void AdMediationServerController::populateMarloAdsParamsEmpty(MarloAdsManager& marloAdsManager) {
    marloAdsManager._AllEnabled = false;
    marloAdsManager._TestMode = false;
    auto ids = std::make_shared<MarloAdNetworkIDS>();
    // Sets the listed ids to present but empty text, unlike ReadIds, which leaves a missing id
    // without a value.
    for (auto* id :
         {&ids->_admobAppID, &ids->_admobBannerID, &ids->_admobInterstitialID, &ids->_admobRewardedID,
          &ids->_unityAppID, &ids->_fbBannerID, &ids->_fbInterID, &ids->_fbRewardedID, &ids->_ISAPPID,
          &ids->_AppLovinSDKKey, &ids->_MopubBannerID, &ids->_MopubInterstitialID, &ids->_MopubRewardedID}) {
        *id = "";
    }
    marloAdsManager._marloAdNetworkIDS = ids;
    auto adType = std::make_shared<MarloAdType>();
    adType->_marloBannerMediation = std::make_shared<MarloBannerMediation>();
    adType->_marloInterstitialMediation = std::make_shared<MarloInterstitialMediation>();
    adType->_marloRewardedMediation = std::make_shared<MarloRewardedMediation>();
    marloAdsManager._marloAdType = adType;
}
