/*
 * Checks the text forms and the starting state of the ads data model. Tables of raw numbers and
 * expected texts run through one template, which casts each number to the enumeration under test,
 * so values without an enumerator are covered as well. Compile-time assertions fix the underlying
 * type as int32_t, which keeps those casts well defined even for the extreme values in the tables.
 * The tests share no state and may run in any order.
 */
#include "sdk/ads/AdsModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Holds a plain number instead of an enumerator, so one table type serves four enumerations and
// can carry values that none of them names.
struct NameCase {
    int32_t value;
    std::string text;
};

// Each table pairs a raw number with the text the log lines must show for it, so a member with the
// wrong value fails just as a misspelt name does.
template <typename Enum>
void ExpectNames(const std::vector<NameCase>& cases) {
    for (const auto& c : cases) {
        // A failed comparison prints just the two texts; the trace adds the number of the row that
        // failed.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ToString(static_cast<Enum>(c.value)), c.text);
    }
}

// -1 is a named member and gives "NONE", while -2 and 8, one step outside the named range on
// either side, come back as their decimal digits.
TEST(AdsEnumToString, NetworkNamesAndUnnamedValues) {
    ExpectNames<AdNetworkName>({{-1, "NONE"},
                                {0, "ADMOB"},
                                {1, "UNITY"},
                                {2, "MARLOADS"},
                                {3, "APPLOVIN"},
                                {4, "FACEBOOK"},
                                {5, "IRONSOURCE"},
                                {6, "VUNGLE"},
                                {7, "MOPUB"},
                                {8, "8"},
                                {-2, "-2"}});
}

// Named values end at 19, so 20 is the first to print as a number. INT32_MIN checks that the sign
// and ten digits survive the conversion.
TEST(AdsEnumToString, PlaceholderNamesAndUnnamedValues) {
    ExpectNames<PlaceholderName>({{-1, "NONE"},
                                  {0, "MainMenuPlay"},
                                  {1, "LvlSelectNext"},
                                  {2, "ItemSelectNext"},
                                  {3, "GamePlayComplete"},
                                  {4, "GamePlayFail"},
                                  {5, "SettingsBtn"},
                                  {6, "HomeBtn"},
                                  {7, "RetryBtn"},
                                  {8, "PauseBtn"},
                                  {9, "Location1"},
                                  {10, "Location2"},
                                  {11, "Location3"},
                                  {12, "Location4"},
                                  {13, "MainMenuRewarded"},
                                  {14, "LvlSelectionRewarded"},
                                  {15, "ItemSelectionRewarded"},
                                  {16, "LvlRetryRewarded"},
                                  {17, "RewardedLocation1"},
                                  {18, "RewardedLocation2"},
                                  {19, "RewardedLocation3"},
                                  {20, "20"},
                                  {INT32_MIN, "-2147483648"}});
}

TEST(AdsEnumToString, BannerPositionsAndUnnamedValues) {
    ExpectNames<BannerPosition>({{-1, "NONE"},
                                 {0, "Top"},
                                 {1, "Bottom"},
                                 {2, "TopLeft"},
                                 {3, "TopRight"},
                                 {4, "BottomLeft"},
                                 {5, "BottomRight"},
                                 {6, "Center"},
                                 {7, "7"},
                                 {-3, "-3"}});
}

// Zero has no name here although -1 and 1 do, so a size of 0 prints as "0".
TEST(AdsEnumToString, BannerSizesAndUnnamedValues) {
    ExpectNames<BannerSize>({{-1, "NONE"},
                             {0, "0"},
                             {1, "Banner"},
                             {2, "MediumRectangle"},
                             {3, "IABBanner"},
                             {4, "Leaderboard"},
                             {5, "SmartBanner"},
                             {6, "6"},
                             {INT32_MAX, "2147483647"}});
}

// The enumerations are stored and compared as 32-bit signed numbers.
static_assert(std::is_same_v<std::underlying_type_t<AdNetworkName>, int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<PlaceholderName>, int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<BannerPosition>, int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<BannerSize>, int32_t>);

// The parser tells "not in the document" from "empty in the document"; fresh records must start absent.
TEST(AdsRecords, NewRecordsHoldNothingYet) {
    // A const object without an initialiser compiles only while the record supplies defaults for
    // its fields or has a constructor of its own.
    const MarloBannerMediation banner;
    EXPECT_FALSE(banner._isEnabled);
    // A fresh position is a real one, Top (value 0), not NONE (-1). The fresh size is 0, which has
    // no name.
    EXPECT_EQ(ToString(banner._position), "Top");
    EXPECT_EQ(ToString(banner._size), "0");
    EXPECT_FALSE(banner._adNetworkName.has_value());

    EXPECT_FALSE(MarloInterstitialMediation{}._placeHolder.has_value());
    EXPECT_FALSE(MarloRewardedMediation{}._placeHolder.has_value());
    EXPECT_FALSE(PlaceHolder{}._adNetworkName.has_value());

    const MarloAdType adType;
    EXPECT_EQ(adType._marloBannerMediation, nullptr);
    EXPECT_EQ(adType._marloInterstitialMediation, nullptr);
    EXPECT_EQ(adType._marloRewardedMediation, nullptr);

    const MarloAdNetworkIDS ids;
    // The list holds pointers, so the fields are checked in place and the trailing loop body
    // covers each id once.
    for (const auto* id : {&ids._admobAppID, &ids._admobBannerID, &ids._admobInterstitialID,
                           &ids._admobRewardedID, &ids._unityAppID, &ids._fbBannerID, &ids._fbInterID,
                           &ids._fbRewardedID, &ids._ISAPPID, &ids._AppLovinSDKKey, &ids._VungleAppID,
                           &ids._MopubBannerID, &ids._MopubInterstitialID, &ids._MopubRewardedID}) {
        EXPECT_FALSE(id->has_value());
    }
}

TEST(IsEmptyId, AbsentAndZeroLengthAreEmptyAnythingElseIsNot) {
    struct Case {
        std::optional<std::string> id;
        bool empty;
    };
    // Emptiness goes by length: a single blank and a single NUL character both have length 1 and
    // count as ids.
    const Case cases[] = {
        {std::nullopt, true},          {std::string(), true},
        {std::string(" "), false},     {std::string("ca-app-pub-1"), false},
        {std::string(1, '\0'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.value_or("<absent>"));
        EXPECT_EQ(IsEmptyId(c.id), c.empty);
    }
}

}  // namespace
