#pragma once
// Mappings between the configuration's texts, the SDK's enumerations and AdMob's banner vocabulary.
// Text comparisons are exact (ordinal, case-sensitive, untrimmed); an absent text matches nothing.
#include <optional>
#include <string_view>

#include "platform/vendors/AdMobTypes.h"
#include "sdk/ads/AdsModel.h"

class MarloUtils {
  public:
    // "Vungle" is deliberately not recognised: no adapter serves it.
    static AdNetworkName GetNetworkNameEnumFromString(std::optional<std::string_view> NameStr);
    static PlaceholderName GetPlaceholderNameEnumFromString(std::optional<std::string_view> NameStr);
    // Unrecognised or absent positions fall back to Top.
    static BannerPosition GetBannerPositionEnumFromString(std::optional<std::string_view> PosStr);
    // Only the standard banner is served, whatever size the document asks for.
    static BannerSize GetBannerSizeEnumFromString(std::optional<std::string_view> SizeStr);

    static std::optional<vendors::admob::AdSize> GetAdmobBannerSizeFromMarloBannerSize(BannerSize size);
    static vendors::admob::AdPosition GetAdmobBannerPosFromMarloBannerPos(BannerPosition position);
};
