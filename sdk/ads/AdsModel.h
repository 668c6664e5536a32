#pragma once
// What the ads configuration is parsed into: the four enumerations and the plain records the ads manager
// holds. Every reference field may be absent, and absent is not the same as empty: a banner record with
// no network list and one with an empty list come from different documents, and the adapters test ids
// for both absence and zero length.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class AdNetworkName : int32_t {
    NONE = -1,
    ADMOB = 0,
    UNITY = 1,
    MARLOADS = 2,
    APPLOVIN = 3,
    FACEBOOK = 4,
    IRONSOURCE = 5,
    VUNGLE = 6,
    MOPUB = 7,
};

enum class PlaceholderName : int32_t {
    NONE = -1,
    MainMenuPlay = 0,
    LvlSelectNext = 1,
    ItemSelectNext = 2,
    GamePlayComplete = 3,
    GamePlayFail = 4,
    SettingsBtn = 5,
    HomeBtn = 6,
    RetryBtn = 7,
    PauseBtn = 8,
    Location1 = 9,
    Location2 = 10,
    Location3 = 11,
    Location4 = 12,
    MainMenuRewarded = 13,
    LvlSelectionRewarded = 14,
    ItemSelectionRewarded = 15,
    LvlRetryRewarded = 16,
    RewardedLocation1 = 17,
    RewardedLocation2 = 18,
    RewardedLocation3 = 19,
};

enum class BannerPosition : int32_t {
    NONE = -1,
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

// There is deliberately no member 0: an unparsed banner record holds 0 all the same.
enum class BannerSize : int32_t {
    NONE = -1,
    Banner = 1,
    MediumRectangle = 2,
    IABBanner = 3,
    Leaderboard = 4,
    SmartBanner = 5,
};

// The member name, as the manager's log lines print it; a value with no member prints as its number.
std::string ToString(AdNetworkName value);
std::string ToString(PlaceholderName value);
std::string ToString(BannerPosition value);
std::string ToString(BannerSize value);

struct PlaceHolder {
    PlaceholderName _placeholderName = static_cast<PlaceholderName>(0);
    // The networks to try, first to last.
    std::optional<std::vector<AdNetworkName>> _adNetworkName;
};

struct MarloBannerMediation {
    bool _isEnabled = false;
    BannerPosition _position = static_cast<BannerPosition>(0);
    BannerSize _size = static_cast<BannerSize>(0);
    // Only the first network is ever used for the banner.
    std::optional<std::vector<AdNetworkName>> _adNetworkName;
};

struct MarloInterstitialMediation {
    std::optional<std::vector<PlaceHolder>> _placeHolder;
};

struct MarloRewardedMediation {
    std::optional<std::vector<PlaceHolder>> _placeHolder;
};

struct MarloAdType {
    std::shared_ptr<MarloBannerMediation> _marloBannerMediation;
    std::shared_ptr<MarloInterstitialMediation> _marloInterstitialMediation;
    std::shared_ptr<MarloRewardedMediation> _marloRewardedMediation;
};

struct MarloAdNetworkIDS {
    std::optional<std::string> _admobAppID;
    std::optional<std::string> _admobBannerID;
    std::optional<std::string> _admobInterstitialID;
    std::optional<std::string> _admobRewardedID;
    std::optional<std::string> _unityAppID;
    std::optional<std::string> _fbBannerID;
    std::optional<std::string> _fbInterID;
    std::optional<std::string> _fbRewardedID;
    std::optional<std::string> _ISAPPID;
    std::optional<std::string> _AppLovinSDKKey;
    std::optional<std::string> _VungleAppID;
    std::optional<std::string> _MopubBannerID;
    std::optional<std::string> _MopubInterstitialID;
    std::optional<std::string> _MopubRewardedID;
};

// The one emptiness test every SDK operation applies to an id before using it.
bool IsEmptyId(const std::optional<std::string>& id);
