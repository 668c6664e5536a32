/*
 * Checks the conversions that turn configuration text and SDK enumerations into the values the ad
 * code works with. The tests are built on tables or lists of inputs: a loop labels each row
 * through SCOPED_TRACE and compares with EXPECT_EQ, so one failing row does not hide the rows
 * after it. Text inputs are optional strings, because an absent value and an empty one must both
 * end in the documented fallback. Two tests share AllPlacements, which lists the placements by
 * number, and the PrintTo overloads turn enumeration values into readable failure text.
 */
#include "sdk/ads/MarloUtils.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/ads/MarloConstants.h"

// Readable failure messages for the enumerations under test; internal so that other test files may
// define their own.
static void PrintTo(AdNetworkName value, std::ostream* os) {
    *os << ToString(value);
}
static void PrintTo(PlaceholderName value, std::ostream* os) {
    *os << ToString(value);
}
static void PrintTo(BannerPosition value, std::ostream* os) {
    *os << ToString(value);
}
static void PrintTo(BannerSize value, std::ostream* os) {
    *os << ToString(value);
}

namespace vendors::admob {
// googletest finds PrintTo by argument-dependent lookup, so these overloads must sit in the
// namespace of the enumeration they print. The vendor values are shown as numbers: TopRight
// appears as AdPosition(3).
static void PrintTo(AdPosition value, std::ostream* os) {
    *os << "AdPosition(" << static_cast<int>(value) << ")";
}
static void PrintTo(AdSize value, std::ostream* os) {
    *os << "AdSize(" << static_cast<int>(value) << ")";
}
}  // namespace vendors::admob

namespace {

using vendors::admob::AdPosition;
using vendors::admob::AdSize;

template <typename Enum>
struct TextCase {
    // An empty optional stands for a value that is absent, which is a different input from an
    // empty string.
    std::optional<std::string> text;
    Enum expected;
};

// The quotes make leading and trailing spaces visible in a failure message and keep an empty text,
// shown as "", apart from an absent one.
std::string Describe(const std::optional<std::string>& text) {
    return text ? "\"" + *text + "\"" : std::string("<absent>");
}

const std::vector<PlaceholderName>& AllPlacements() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid for every caller.
    static const std::vector<PlaceholderName> placements = [] {
        std::vector<PlaceholderName> all;
        // The members are reached by casting 0 to 19, which gives 20 placements and relies on the
        // numbering having no gaps. A member numbered 20 is not visited until this bound is
        // raised.
        for (int32_t v = 0; v <= 19; ++v)
            all.push_back(static_cast<PlaceholderName>(v));
        return all;
    }();
    return placements;
}

// The match is exact in case and spacing: "Applovin" gives APPLOVIN, while "AppLovin" and "Admob "
// give NONE, as do empty and absent texts.
TEST(GetNetworkNameEnumFromString, RecognisesOnlyTheExactNamesOfServedNetworks) {
    const std::vector<TextCase<AdNetworkName>> cases = {
        {"Admob", AdNetworkName::ADMOB},
        {"Unity", AdNetworkName::UNITY},
        {"MarloAds", AdNetworkName::MARLOADS},
        {"Applovin", AdNetworkName::APPLOVIN},
        {"Facebook", AdNetworkName::FACEBOOK},
        {"IronSource", AdNetworkName::IRONSOURCE},
        {"Mopub", AdNetworkName::MOPUB},
        // The key exists and so does the member, but no name leads there.
        {"Vungle", AdNetworkName::NONE},
        {"VUNGLE", AdNetworkName::NONE},
        {"ADMOB", AdNetworkName::NONE},
        {"admob", AdNetworkName::NONE},
        {"AppLovin", AdNetworkName::NONE},
        {"Ironsource", AdNetworkName::NONE},
        {" Admob", AdNetworkName::NONE},
        {"Admob ", AdNetworkName::NONE},
        {"NONE", AdNetworkName::NONE},
        {"", AdNetworkName::NONE},
        {std::nullopt, AdNetworkName::NONE},
    };
    for (const auto& c : cases) {
        // Adds the input to any failure raised in this pass of the loop; the assertion alone would
        // show only the two enumeration values.
        SCOPED_TRACE(Describe(c.text));
        EXPECT_EQ(MarloUtils::GetNetworkNameEnumFromString(c.text), c.expected);
    }
}

// Ties the two directions together: whatever ToString writes for a placement, the parser must read
// back as the same placement.
TEST(GetPlaceholderNameEnumFromString, EveryPlacementRoundTripsThroughItsName) {
    for (PlaceholderName placement : AllPlacements()) {
        SCOPED_TRACE(ToString(placement));
        EXPECT_EQ(MarloUtils::GetPlaceholderNameEnumFromString(ToString(placement)), placement);
    }
}

// The texts are near misses: wrong case, stray spaces, and Location5 and RewardedLocation4, each
// one past the last numbered member. "0" makes sure that a number written as text is not taken for
// a member's value.
TEST(GetPlaceholderNameEnumFromString, AnythingButAnExactMemberNameIsNone) {
    const std::vector<std::optional<std::string>> texts = {
        "mainmenuplay",
        "MAINMENUPLAY",
        "gamePlayComplete",
        "Gameplaycomplete",
        "GamePlayComplete ",
        " HomeBtn",
        "Location5",
        "RewardedLocation4",
        "0",
        "",
        std::nullopt,
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(Describe(text));
        EXPECT_EQ(MarloUtils::GetPlaceholderNameEnumFromString(text), PlaceholderName::NONE);
    }
}

TEST(MarloConstants, EachPlacementKeyIsItsMemberName) {
    const std::vector<std::pair<std::string_view, PlaceholderName>> keys = {
        {MarloConstants::KEY_PHMainMenuPlay, PlaceholderName::MainMenuPlay},
        {MarloConstants::KEY_PHLvlSelectNext, PlaceholderName::LvlSelectNext},
        {MarloConstants::KEY_PHItemSelectNext, PlaceholderName::ItemSelectNext},
        {MarloConstants::KEY_PHGamePlayComplete, PlaceholderName::GamePlayComplete},
        {MarloConstants::KEY_PHGamePlayFail, PlaceholderName::GamePlayFail},
        {MarloConstants::KEY_PHSettingsBtn, PlaceholderName::SettingsBtn},
        {MarloConstants::KEY_PHHomeBtn, PlaceholderName::HomeBtn},
        {MarloConstants::KEY_PHRetryBtn, PlaceholderName::RetryBtn},
        {MarloConstants::KEY_PHPauseBtn, PlaceholderName::PauseBtn},
        {MarloConstants::KEY_PHLocation1, PlaceholderName::Location1},
        {MarloConstants::KEY_PHLocation2, PlaceholderName::Location2},
        {MarloConstants::KEY_PHLocation3, PlaceholderName::Location3},
        {MarloConstants::KEY_PHLocation4, PlaceholderName::Location4},
        {MarloConstants::KEY_PHMainMenuRewarded, PlaceholderName::MainMenuRewarded},
        {MarloConstants::KEY_PHLvlSelectionRewarded, PlaceholderName::LvlSelectionRewarded},
        {MarloConstants::KEY_PHItemSelectionRewarded, PlaceholderName::ItemSelectionRewarded},
        {MarloConstants::KEY_PHLvlRetryRewarded, PlaceholderName::LvlRetryRewarded},
        {MarloConstants::KEY_PHRewardedLocation1, PlaceholderName::RewardedLocation1},
        {MarloConstants::KEY_PHRewardedLocation2, PlaceholderName::RewardedLocation2},
        {MarloConstants::KEY_PHRewardedLocation3, PlaceholderName::RewardedLocation3},
    };
    // The key table must grow with AllPlacements: raising the bound there without adding a row
    // here stops the test before the comparisons.
    ASSERT_EQ(keys.size(), AllPlacements().size());
    for (const auto& [key, placement] : keys) {
        SCOPED_TRACE(key);
        // Together with the round-trip test this means that a key handed to the parser yields its
        // own placement.
        EXPECT_EQ(key, ToString(placement));
    }
}

// Text that is not recognised gives Top, even when it names the other edge: "BottomCentre" gives
// Bottom, but "Bottom" and "BottomCenter" both give Top.
TEST(GetBannerPositionEnumFromString, CentredPositionsAreSpelledCentreAndTheRestFallBackToTop) {
    const std::vector<TextCase<BannerPosition>> cases = {
        {"TopCentre", BannerPosition::Top},
        {"TopLeft", BannerPosition::TopLeft},
        {"TopRight", BannerPosition::TopRight},
        {"BottomCentre", BannerPosition::Bottom},
        {"BottomLeft", BannerPosition::BottomLeft},
        {"BottomRight", BannerPosition::BottomRight},
        // The members' own names are not the document's texts.
        {"Bottom", BannerPosition::Top},
        {"Center", BannerPosition::Top},
        {"TopCenter", BannerPosition::Top},
        {"BottomCenter", BannerPosition::Top},
        {"bottomleft", BannerPosition::Top},
        {"BottomRight ", BannerPosition::Top},
        {"", BannerPosition::Top},
        {std::nullopt, BannerPosition::Top},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.text));
        EXPECT_EQ(MarloUtils::GetBannerPositionEnumFromString(c.text), c.expected);
    }
}

// The text has no influence on the result; even the names of other sizes, such as "Leaderboard",
// come back as Banner.
TEST(GetBannerSizeEnumFromString, AlwaysTheStandardBanner) {
    const std::vector<std::optional<std::string>> texts = {
        "Banner", "MediumRectangle", "IABBanner", "Leaderboard", "SmartBanner", "Huge", "", std::nullopt,
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(Describe(text));
        EXPECT_EQ(MarloUtils::GetBannerSizeEnumFromString(text), BannerSize::Banner);
    }
}

TEST(GetAdmobBannerSizeFromMarloBannerSize, NamedSizesMapByNameOthersGiveNoSize) {
    struct Case {
        // Kept as a number so that the table can hold values on either side of the named sizes,
        // here 0, -1 and 6.
        int32_t size;
        std::optional<AdSize> expected;
    };
    const Case cases[] = {
        {1, AdSize::Banner},      {2, AdSize::MediumRectangle},
        {3, AdSize::IABBanner},   {4, AdSize::Leaderboard},
        {5, AdSize::SmartBanner}, {0, std::nullopt},
        {-1, std::nullopt},       {6, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Both sides are compared as optionals, so a row with nullopt passes only when the
        // conversion returns no size at all.
        EXPECT_EQ(MarloUtils::GetAdmobBannerSizeFromMarloBannerSize(static_cast<BannerSize>(c.size)),
                  c.expected);
    }
}

// The fallback differs from the one for text: an unknown number such as 6 or -1 gives TopRight,
// whereas an unknown text gives Top.
TEST(GetAdmobBannerPosFromMarloBannerPos, FirstSixMapByNumberAnythingElseGoesTopRight) {
    struct Case {
        int32_t position;
        AdPosition expected;
    };
    const Case cases[] = {
        {0, AdPosition::Top},      {1, AdPosition::Bottom},     {2, AdPosition::TopLeft},
        {3, AdPosition::TopRight}, {4, AdPosition::BottomLeft}, {5, AdPosition::BottomRight},
        {6, AdPosition::TopRight}, {-1, AdPosition::TopRight},  {7, AdPosition::TopRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const AdPosition actual =
            MarloUtils::GetAdmobBannerPosFromMarloBannerPos(static_cast<BannerPosition>(c.position));
        EXPECT_EQ(actual, c.expected);
        // For 0 to 5 the number itself must survive the conversion, so 4 has to give a BottomLeft
        // whose value is 4. Renumbering AdPosition fails here even if the named comparison above
        // still holds.
        if (c.position >= 0 && c.position <= 5) {
            EXPECT_EQ(static_cast<int32_t>(actual), c.position);
        }
    }
}

}  // namespace
