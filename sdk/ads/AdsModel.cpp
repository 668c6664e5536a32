/*
 * Supplies the printed names of the four configuration enumerations and the shared test for an
 * unusable id. The ToString overloads are chosen by argument type and work alike: a known member
 * returns its name, and anything else falls through to NumberText. That fallback is needed because
 * an enumeration with a fixed underlying type can hold numbers that no member names.
 */
#include "sdk/ads/AdsModel.h"

namespace {

// One template serves all four enumerations; the cast matches their int32_t underlying type, so no
// value is cut short and negative ones keep their sign.
template <typename Enum>
std::string NumberText(Enum value) {
    return std::to_string(static_cast<int32_t>(value));
}

}  // namespace

// Each switch lists every member and has no default, so a member added later without a name here
// fails the build instead of printing as a number.

std::string ToString(AdNetworkName value) {
    // NONE is a real member with the value -1, so it prints as "NONE" and not as "-1".
    switch (value) {
        case AdNetworkName::NONE:
            return "NONE";
        case AdNetworkName::ADMOB:
            return "ADMOB";
        case AdNetworkName::UNITY:
            return "UNITY";
        case AdNetworkName::MARLOADS:
            return "MARLOADS";
        case AdNetworkName::APPLOVIN:
            return "APPLOVIN";
        case AdNetworkName::FACEBOOK:
            return "FACEBOOK";
        case AdNetworkName::IRONSOURCE:
            return "IRONSOURCE";
        case AdNetworkName::VUNGLE:
            return "VUNGLE";
        case AdNetworkName::MOPUB:
            return "MOPUB";
    }
    // Reached only by a value without a member: 8, one past MOPUB, prints as "8".
    return NumberText(value);
}

std::string ToString(PlaceholderName value) {
    // A PlaceHolder that was never filled in holds 0 and so prints as "MainMenuPlay"; that name in
    // a log does not prove a placement was read.
    switch (value) {
        case PlaceholderName::NONE:
            return "NONE";
        case PlaceholderName::MainMenuPlay:
            return "MainMenuPlay";
        case PlaceholderName::LvlSelectNext:
            return "LvlSelectNext";
        case PlaceholderName::ItemSelectNext:
            return "ItemSelectNext";
        case PlaceholderName::GamePlayComplete:
            return "GamePlayComplete";
        case PlaceholderName::GamePlayFail:
            return "GamePlayFail";
        case PlaceholderName::SettingsBtn:
            return "SettingsBtn";
        case PlaceholderName::HomeBtn:
            return "HomeBtn";
        case PlaceholderName::RetryBtn:
            return "RetryBtn";
        case PlaceholderName::PauseBtn:
            return "PauseBtn";
        case PlaceholderName::Location1:
            return "Location1";
        case PlaceholderName::Location2:
            return "Location2";
        case PlaceholderName::Location3:
            return "Location3";
        case PlaceholderName::Location4:
            return "Location4";
        case PlaceholderName::MainMenuRewarded:
            return "MainMenuRewarded";
        case PlaceholderName::LvlSelectionRewarded:
            return "LvlSelectionRewarded";
        case PlaceholderName::ItemSelectionRewarded:
            return "ItemSelectionRewarded";
        case PlaceholderName::LvlRetryRewarded:
            return "LvlRetryRewarded";
        case PlaceholderName::RewardedLocation1:
            return "RewardedLocation1";
        case PlaceholderName::RewardedLocation2:
            return "RewardedLocation2";
        case PlaceholderName::RewardedLocation3:
            return "RewardedLocation3";
    }
    // The members run from -1 to 19 without a gap, so 20 would be the first positive number
    // printed here.
    return NumberText(value);
}

std::string ToString(BannerPosition value) {
    // A banner record left at its defaults holds position 0 and prints as "Top", the same as one
    // configured that way.
    switch (value) {
        case BannerPosition::NONE:
            return "NONE";
        case BannerPosition::Top:
            return "Top";
        case BannerPosition::Bottom:
            return "Bottom";
        case BannerPosition::TopLeft:
            return "TopLeft";
        case BannerPosition::TopRight:
            return "TopRight";
        case BannerPosition::BottomLeft:
            return "BottomLeft";
        case BannerPosition::BottomRight:
            return "BottomRight";
        case BannerPosition::Center:
            return "Center";
    }
    return NumberText(value);
}

std::string ToString(BannerSize value) {
    switch (value) {
        case BannerSize::NONE:
            return "NONE";
        case BannerSize::Banner:
            return "Banner";
        case BannerSize::MediumRectangle:
            return "MediumRectangle";
        case BannerSize::IABBanner:
            return "IABBanner";
        case BannerSize::Leaderboard:
            return "Leaderboard";
        case BannerSize::SmartBanner:
            return "SmartBanner";
    }
    // Ordinary data can reach this line: a default banner record, such as the one
    // populateMarloAdsParamsEmpty installs, has size 0, which no member names, and prints as "0".
    return NumberText(value);
}

// Absence is tested first because reading through an optional without a value is undefined. An id
// missing from the document and one cleared to "" both give true, but text is not trimmed, so a
// single space counts as an id.
bool IsEmptyId(const std::optional<std::string>& id) {
    return !id.has_value() || id->empty();
}
