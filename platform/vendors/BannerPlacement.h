#pragma once
// Where a network puts its banner on the screen, from what it was asked for in its own terms:
// AdMob a position and one of its sizes, IronSource top or bottom and a size, AppLovin a point
// (each coordinate a number or one of its edge codes) and a width. Units are the screen's
// density-independent pixels, counted from its top left, as the phone SDKs count them.
#include <optional>
#include <variant>

#include "platform/vendors/AdMobTypes.h"
#include "platform/vendors/IronSource.h"

namespace vendors {

struct AdMobBannerAsk {
    admob::AdPosition position = admob::AdPosition::Top;
    std::optional<admob::AdSize> size;  // none: the SDK's default size
    bool operator==(const AdMobBannerAsk&) const = default;
};

struct IronSourceBannerAsk {
    ironsource::BannerPosition position = ironsource::BannerPosition::BOTTOM;
    ironsource::BannerSize size = ironsource::BannerSize::BANNER;
    bool operator==(const IronSourceBannerAsk&) const = default;
};

struct AppLovinBannerAsk {
    float x = 0.0f;  // applovin::CENTER, LEFT, RIGHT, or from the left edge
    float y = 0.0f;  // applovin::TOP, BOTTOM, or from the top edge
    int width = 0;
    bool operator==(const AppLovinBannerAsk&) const = default;
};

using BannerAsk = std::variant<AdMobBannerAsk, IronSourceBannerAsk, AppLovinBannerAsk>;

struct BannerPlacement {
    float x = 0.0f;  // of the banner's top left corner
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const BannerPlacement&) const = default;

    static BannerPlacement Of(const BannerAsk& ask, float screenWidth, float screenHeight);
};

}  // namespace vendors
