/*
 * Names the analytics configuration resource and the keys used in it, kept apart from the ads
 * vocabulary.
 */
#pragma once
#include <string_view>

// The fixed texts of the analytics configuration.
struct MarloAnalyticConstants {
    // MarloAnalyticsManager::ReadJsonAdsDataFromFile loads the resource of this name.
    static constexpr std::string_view FILE_PATH_AnalyticData = "AnalyticsData";
    static constexpr std::string_view KEY_AnalyticsEnabled = "AnalyticsEnabled";
    static constexpr std::string_view KEY_DebugMode = "DebugMode";
    static constexpr std::string_view KEY_AnalyticsIDs = "AnalyticsIDs";
    static constexpr std::string_view KEY_Flurry = "Flurry";
    static constexpr std::string_view KEY_FlurryID = "FlurryID";
    static constexpr std::string_view KEY_OneSignalID = "OneSignalID";
};
