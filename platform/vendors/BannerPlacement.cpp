/*
 * Turns a banner request into a rectangle on the screen. The variant's type picks the network's
 * own function, which first settles the banner's size and then its corner, since centring and
 * aligning right or bottom subtract that size from the screen's. Nothing is stored, and nothing is
 * clamped: a banner wider than the screen gets a negative x when centred.
 */
#include "platform/vendors/BannerPlacement.h"

#include "platform/vendors/AppLovin.h"

namespace vendors {
namespace {

struct Size {
    float width;
    float height;
};

// A smart banner spans the screen's width at a phone banner's height.
constexpr float kSmartHeight = 50.0f;
constexpr float kAppLovinHeight = 50.0f;
constexpr int kAppLovinDefaultWidth = 320;

Size AdMobSize(std::optional<admob::AdSize> size, float screenWidth) {
    // No size is treated as Banner, so an unset request comes out as 320 by 50.
    switch (size.value_or(admob::AdSize::Banner)) {
        case admob::AdSize::Banner:
            return {320, 50};
        case admob::AdSize::MediumRectangle:
            return {300, 250};
        case admob::AdSize::IABBanner:
            return {468, 60};
        case admob::AdSize::Leaderboard:
            return {728, 90};
        case admob::AdSize::SmartBanner:
            return {screenWidth, kSmartHeight};
    }
    // Reached only by a value outside the enumerators; the switch has no default case.
    return {320, 50};
}

Size IronSourceSize(ironsource::BannerSize size, float screenWidth) {
    switch (size) {
        case ironsource::BannerSize::BANNER:
            return {320, 50};
        case ironsource::BannerSize::LARGE:
            return {320, 90};
        case ironsource::BannerSize::RECTANGLE:
            return {300, 250};
        case ironsource::BannerSize::SMART:
            return {screenWidth, kSmartHeight};
    }
    return {320, 50};
}

BannerPlacement AdMob(const AdMobBannerAsk& ask, float screenWidth, float screenHeight) {
    const Size size = AdMobSize(ask.size, screenWidth);
    const float left = 0.0f;
    // On a screen 400 wide, a 320 banner gets centre (400 - 320) / 2 = 40 and right 400 - 320 =
    // 80.
    const float centre = (screenWidth - size.width) * 0.5f;
    const float right = screenWidth - size.width;
    const float top = 0.0f;
    const float middle = (screenHeight - size.height) * 0.5f;
    const float bottom = screenHeight - size.height;
    switch (ask.position) {
        case admob::AdPosition::Top:
            return {centre, top, size.width, size.height};
        case admob::AdPosition::Bottom:
            return {centre, bottom, size.width, size.height};
        case admob::AdPosition::TopLeft:
            return {left, top, size.width, size.height};
        case admob::AdPosition::TopRight:
            return {right, top, size.width, size.height};
        case admob::AdPosition::BottomLeft:
            return {left, bottom, size.width, size.height};
        case admob::AdPosition::BottomRight:
            return {right, bottom, size.width, size.height};
        case admob::AdPosition::Center:
            return {centre, middle, size.width, size.height};
    }
    return {centre, top, size.width, size.height};
}

BannerPlacement IronSource(const IronSourceBannerAsk& ask, float screenWidth, float screenHeight) {
    const Size size = IronSourceSize(ask.size, screenWidth);
    // Only top and bottom exist here, and x is always centred. A LARGE banner at the bottom of an
    // 800 high screen starts at 800 - 90 = 710.
    const float y = ask.position == ironsource::BannerPosition::TOP ? 0.0f : screenHeight - size.height;
    return {(screenWidth - size.width) * 0.5f, y, size.width, size.height};
}

BannerPlacement AppLovin(const AppLovinBannerAsk& ask, float screenWidth, float screenHeight) {
    // A width of zero or less means none was set, which is how a default request arrives.
    const float width = static_cast<float>(ask.width > 0 ? ask.width : kAppLovinDefaultWidth);
    float x = ask.x;
    // The edge codes are matched by exact float comparison, which works because the same constants
    // are passed through unchanged. Another number stays as the coordinate itself. Comparing ask.x
    // rather than x keeps one replacement from feeding the next test.
    if (ask.x == applovin::CENTER) x = (screenWidth - width) * 0.5f;
    if (ask.x == applovin::LEFT) x = 0.0f;
    if (ask.x == applovin::RIGHT) x = screenWidth - width;
    float y = ask.y;
    // CENTER has no vertical meaning here: given as y, it is kept as a plain coordinate.
    if (ask.y == applovin::TOP) y = 0.0f;
    if (ask.y == applovin::BOTTOM) y = screenHeight - kAppLovinHeight;
    return {x, y, width, kAppLovinHeight};
}

}  // namespace

BannerPlacement BannerPlacement::Of(const BannerAsk& ask, float screenWidth, float screenHeight) {
    if (const auto* admob = std::get_if<AdMobBannerAsk>(&ask))
        return AdMob(*admob, screenWidth, screenHeight);
    if (const auto* ironSource = std::get_if<IronSourceBannerAsk>(&ask))
        return IronSource(*ironSource, screenWidth, screenHeight);
    // The variant has three alternatives, so the one left after the two tests is AppLovin's.
    return AppLovin(std::get<AppLovinBannerAsk>(ask), screenWidth, screenHeight);
}

}  // namespace vendors
