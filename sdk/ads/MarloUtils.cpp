/*
 * Translates the words of the ads configuration into enumeration values, and banner values further
 * into AdMob's own types. The first step searches constant tables through one shared template; the
 * second uses switches. "BottomLeft", for example, becomes BannerPosition::BottomLeft and then
 * AdPosition::BottomLeft. Nothing is stored between calls, and bad input raises no error: each
 * function answers it with a fixed fallback value or an empty optional.
 */
#include "sdk/ads/MarloUtils.h"

#include <array>
#include <cstddef>
#include <utility>

#include "sdk/ads/MarloConstants.h"

namespace {

using C = MarloConstants;

// The tables are searched front to back; their order is the order in which texts are tried.

constexpr std::array<std::pair<std::string_view, AdNetworkName>, 7> kNetworkNames{{
    {C::KEY_Admob, AdNetworkName::ADMOB},
    {C::KEY_Unity, AdNetworkName::UNITY},
    {C::KEY_MarloAds, AdNetworkName::MARLOADS},
    {C::KEY_Applovin, AdNetworkName::APPLOVIN},
    {C::KEY_Facebook, AdNetworkName::FACEBOOK},
    {C::KEY_IronSource, AdNetworkName::IRONSOURCE},
    {C::KEY_Mopub, AdNetworkName::MOPUB},
}};

// The 20 has to equal the number of rows. One row too many does not compile, but one too few does:
// the spare entry is then an empty text with enumeration value 0, and an empty placement would
// match it. The other tables follow the same rule.
constexpr std::array<std::pair<std::string_view, PlaceholderName>, 20> kPlaceholderNames{{
    {C::KEY_PHMainMenuPlay, PlaceholderName::MainMenuPlay},
    {C::KEY_PHLvlSelectNext, PlaceholderName::LvlSelectNext},
    {C::KEY_PHItemSelectNext, PlaceholderName::ItemSelectNext},
    {C::KEY_PHGamePlayComplete, PlaceholderName::GamePlayComplete},
    {C::KEY_PHGamePlayFail, PlaceholderName::GamePlayFail},
    {C::KEY_PHSettingsBtn, PlaceholderName::SettingsBtn},
    {C::KEY_PHHomeBtn, PlaceholderName::HomeBtn},
    {C::KEY_PHRetryBtn, PlaceholderName::RetryBtn},
    {C::KEY_PHPauseBtn, PlaceholderName::PauseBtn},
    {C::KEY_PHLocation1, PlaceholderName::Location1},
    {C::KEY_PHLocation2, PlaceholderName::Location2},
    {C::KEY_PHLocation3, PlaceholderName::Location3},
    {C::KEY_PHLocation4, PlaceholderName::Location4},
    {C::KEY_PHMainMenuRewarded, PlaceholderName::MainMenuRewarded},
    {C::KEY_PHLvlSelectionRewarded, PlaceholderName::LvlSelectionRewarded},
    {C::KEY_PHItemSelectionRewarded, PlaceholderName::ItemSelectionRewarded},
    {C::KEY_PHLvlRetryRewarded, PlaceholderName::LvlRetryRewarded},
    {C::KEY_PHRewardedLocation1, PlaceholderName::RewardedLocation1},
    {C::KEY_PHRewardedLocation2, PlaceholderName::RewardedLocation2},
    {C::KEY_PHRewardedLocation3, PlaceholderName::RewardedLocation3},
}};

// The two centred words map to the plain Top and Bottom.
constexpr std::array<std::pair<std::string_view, BannerPosition>, 6> kBannerPositions{{
    {C::KEY_BannerPos_TopCentre, BannerPosition::Top},
    {C::KEY_BannerPos_TopLeft, BannerPosition::TopLeft},
    {C::KEY_BannerPos_TopRight, BannerPosition::TopRight},
    {C::KEY_BannerPos_BottomCentre, BannerPosition::Bottom},
    {C::KEY_BannerPos_BottomLeft, BannerPosition::BottomLeft},
    {C::KEY_BannerPos_BottomRight, BannerPosition::BottomRight},
}};

// Enum is deduced from both the table and the fallback, so a fallback of another enumeration does
// not compile. The first matching row wins, which would leave a repeated key further down without
// effect.
template <typename Enum, std::size_t N>
Enum Lookup(const std::array<std::pair<std::string_view, Enum>, N>& table,
            std::optional<std::string_view> text, Enum fallback) {
    // Must come before the loop, which reads the text through the optional.
    if (!text) return fallback;
    for (const auto& [key, value] : table) {
        if (key == *text) return value;
    }
    return fallback;
}

}  // namespace

// An absent text and an unknown one both give NONE, so a caller cannot tell them apart. "admob" in
// small letters is unknown too.
AdNetworkName MarloUtils::GetNetworkNameEnumFromString(std::optional<std::string_view> NameStr) {
    return Lookup(kNetworkNames, NameStr, AdNetworkName::NONE);
}

PlaceholderName MarloUtils::GetPlaceholderNameEnumFromString(std::optional<std::string_view> NameStr) {
    return Lookup(kPlaceholderNames, NameStr, PlaceholderName::NONE);
}

// The fallback is also a real position, so a misspelled word looks the same as a wish for
// "TopCentre".
BannerPosition MarloUtils::GetBannerPositionEnumFromString(std::optional<std::string_view> PosStr) {
    return Lookup(kBannerPositions, PosStr, BannerPosition::Top);
}

BannerSize MarloUtils::GetBannerSizeEnumFromString(std::optional<std::string_view> /*SizeStr*/) {
    return BannerSize::Banner;
}

// The result is empty for a value outside the five cases, and the caller has to test it before
// use. Values from GetBannerSizeEnumFromString take the first case.
std::optional<vendors::admob::AdSize> MarloUtils::GetAdmobBannerSizeFromMarloBannerSize(BannerSize size) {
    using vendors::admob::AdSize;
    switch (size) {
        case BannerSize::Banner:
            return AdSize::Banner;
        case BannerSize::MediumRectangle:
            return AdSize::MediumRectangle;
        case BannerSize::IABBanner:
            return AdSize::IABBanner;
        case BannerSize::Leaderboard:
            return AdSize::Leaderboard;
        case BannerSize::SmartBanner:
            return AdSize::SmartBanner;
        default:
            return std::nullopt;
    }
}

// Its fallback differs from that of the text lookup: an unknown word has already become Top and
// stays Top here, while a value without a case of its own becomes TopRight.
vendors::admob::AdPosition MarloUtils::GetAdmobBannerPosFromMarloBannerPos(BannerPosition position) {
    using vendors::admob::AdPosition;
    switch (position) {
        case BannerPosition::Top:
            return AdPosition::Top;
        case BannerPosition::Bottom:
            return AdPosition::Bottom;
        case BannerPosition::TopLeft:
            return AdPosition::TopLeft;
        case BannerPosition::TopRight:
            return AdPosition::TopRight;
        case BannerPosition::BottomLeft:
            return AdPosition::BottomLeft;
        case BannerPosition::BottomRight:
            return AdPosition::BottomRight;
        // The banner is never centred; anything else lands in the top right corner.
        default:
            return AdPosition::TopRight;
    }
}
