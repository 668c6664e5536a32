/*
 * Gathers the exact texts that the ads configuration is written in: the keys of its objects, and
 * the words allowed as values for positions, sizes, networks and placements. The value words for
 * networks, placements and positions are paired with enumeration members in the tables of
 * MarloUtils.cpp, which compare them character by character. Changing a text here therefore
 * changes which documents are understood, while renaming a constant affects the code alone. A new
 * network, placement or position word also needs a row in its table before it has any effect.
 */
#pragma once
// The key vocabulary of the ads configuration document and of the texts inside it. Compile-time
// constants, so they are in place before any code that could read them runs.
#include <string_view>

// Holds no data of its own, so no object is ever needed. The views point at string literals, which
// last as long as the program, and may be stored or passed on freely.
struct MarloConstants {
    // Document structure.
    static constexpr std::string_view KEY_AllEnabled = "AllEnabled";
    static constexpr std::string_view KEY_TestMode = "TestMode";
    // The constant's capitals differ from the text: the document has to say "AdType".
    static constexpr std::string_view KEY_ADTYPE = "AdType";
    static constexpr std::string_view KEY_AdIDs = "AdIDs";
    // Spelled with a single "n" in the document too; "BannerAd" is a different key.
    static constexpr std::string_view KEY_BanerAd = "BanerAd";
    static constexpr std::string_view KEY_Interstitial = "Interstitial";
    static constexpr std::string_view KEY_Rewarded = "Rewarded";
    static constexpr std::string_view KEY_Enabled = "Enabled";
    static constexpr std::string_view KEY_Position = "Position";
    // May hold any of the size words below without changing the outcome, because
    // GetBannerSizeEnumFromString ignores its argument.
    static constexpr std::string_view KEY_Size = "Size";
    static constexpr std::string_view KEY_Network = "Network";
    // The one key here that starts with a small letter; as the comparison respects case,
    // "Placeholder" would not match it.
    static constexpr std::string_view KEY_placeholder = "placeholder";

    // Banner positions as the document writes them; the centred ones are spelled "Centre".
    static constexpr std::string_view KEY_BannerPos_TopRight = "TopRight";
    static constexpr std::string_view KEY_BannerPos_TopLeft = "TopLeft";
    // Becomes BannerPosition::Top, which has no "Centre" in its name.
    static constexpr std::string_view KEY_BannerPos_TopCentre = "TopCentre";
    static constexpr std::string_view KEY_BannerPos_BottomRight = "BottomRight";
    static constexpr std::string_view KEY_BannerPos_BottomLeft = "BottomLeft";
    // The spelling matters most here. "BottomCentre" becomes BannerPosition::Bottom, but
    // "BottomCenter" matches no row and falls back to Top, which puts the banner at the opposite
    // edge of the screen.
    static constexpr std::string_view KEY_BannerPos_BottomCentre = "BottomCentre";

    // Banner sizes: part of the vocabulary, though every size text is read as the standard banner.
    static constexpr std::string_view KEY_BannerSize_Banner = "Banner";
    static constexpr std::string_view KEY_BannerSize_MediumRectangle = "MediumRectangle";
    static constexpr std::string_view KEY_BannerSize_IABBanner = "IABBanner";
    static constexpr std::string_view KEY_BannerSize_Leaderboard = "Leaderboard";
    static constexpr std::string_view KEY_BannerSize_SmartBanner = "SmartBanner";

    // Network names.
    static constexpr std::string_view KEY_Admob = "Admob";
    static constexpr std::string_view KEY_Unity = "Unity";
    static constexpr std::string_view KEY_MarloAds = "MarloAds";
    static constexpr std::string_view KEY_Facebook = "Facebook";
    static constexpr std::string_view KEY_IronSource = "IronSource";
    // As a network name it has a small "l", while the id key below is "AppLovinSDKKey" with a
    // capital one. A document that names the network "AppLovin" gets AdNetworkName::NONE.
    static constexpr std::string_view KEY_Applovin = "Applovin";
    // Has no row in the network table, so it reads as AdNetworkName::NONE, just like an unknown
    // word.
    static constexpr std::string_view KEY_Vungle = "Vungle";
    static constexpr std::string_view KEY_Mopub = "Mopub";

    // Network ids, inside "AdIDs".
    static constexpr std::string_view KEY_AdmobAppID = "AdmobAppID";
    static constexpr std::string_view KEY_AdmobBannerID = "AdmobBannerID";
    static constexpr std::string_view KEY_AdmobInterstitialID = "AdmobInterstitialID";
    static constexpr std::string_view KEY_AdmobRewardedID = "AdmobRewardedID";
    // Unity Ads has this single id for both of its formats; the adapter tells them apart by
    // placement constants instead.
    static constexpr std::string_view KEY_UnityAppID = "UnityAppID";
    static constexpr std::string_view KEY_FBBannerID = "FBBannerID";
    static constexpr std::string_view KEY_FBInterID = "FBInterID";
    static constexpr std::string_view KEY_FBRewardedID = "FBRewardedID";
    static constexpr std::string_view KEY_ISAPPID = "ISAPPID";
    // A key rather than an ad unit id; without it InitializeAppLovin returns before touching the
    // SDK.
    static constexpr std::string_view KEY_AppLovinSDKKey = "AppLovinSDKKey";
    static constexpr std::string_view KEY_VungleAppID = "VungleAppID";
    static constexpr std::string_view KEY_MopubBannerID = "MopubBannerID";
    static constexpr std::string_view KEY_MopubInterstitialID = "MopubInterstitialID";
    static constexpr std::string_view KEY_MopubRewardedID = "MopubRewardedID";

    // Placements; each text is also the name of its PlaceholderName member.
    static constexpr std::string_view KEY_PHMainMenuPlay = "MainMenuPlay";
    static constexpr std::string_view KEY_PHLvlSelectNext = "LvlSelectNext";
    static constexpr std::string_view KEY_PHItemSelectNext = "ItemSelectNext";
    static constexpr std::string_view KEY_PHGamePlayComplete = "GamePlayComplete";
    static constexpr std::string_view KEY_PHGamePlayFail = "GamePlayFail";
    static constexpr std::string_view KEY_PHSettingsBtn = "SettingsBtn";
    static constexpr std::string_view KEY_PHHomeBtn = "HomeBtn";
    static constexpr std::string_view KEY_PHRetryBtn = "RetryBtn";
    static constexpr std::string_view KEY_PHPauseBtn = "PauseBtn";
    // The numbered locations match as whole texts, so "Location1" is not found inside
    // "RewardedLocation1".
    static constexpr std::string_view KEY_PHLocation1 = "Location1";
    static constexpr std::string_view KEY_PHLocation2 = "Location2";
    static constexpr std::string_view KEY_PHLocation3 = "Location3";
    static constexpr std::string_view KEY_PHLocation4 = "Location4";
    static constexpr std::string_view KEY_PHMainMenuRewarded = "MainMenuRewarded";
    static constexpr std::string_view KEY_PHLvlSelectionRewarded = "LvlSelectionRewarded";
    static constexpr std::string_view KEY_PHItemSelectionRewarded = "ItemSelectionRewarded";
    static constexpr std::string_view KEY_PHLvlRetryRewarded = "LvlRetryRewarded";
    static constexpr std::string_view KEY_PHRewardedLocation1 = "RewardedLocation1";
    static constexpr std::string_view KEY_PHRewardedLocation2 = "RewardedLocation2";
    static constexpr std::string_view KEY_PHRewardedLocation3 = "RewardedLocation3";

    // The configuration text that ships with the app.
    static constexpr std::string_view FILE_PATH_ADSDATA = "AdsData";
};
