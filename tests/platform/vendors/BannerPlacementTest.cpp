// Where each network puts its banner on a screen, from what it was asked for in its own terms, and
// that every simulated network tells the display what it was asked.
#include "platform/vendors/BannerPlacement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "SimulatedAdTest.h"
#include "platform/vendors/AppLovin.h"
#include "platform/vendors/SimulatedAdMob.h"
#include "platform/vendors/SimulatedIronSource.h"

namespace vendors {
// GoogleTest looks this up in the namespace of the argument, so it must stay in vendors. A
// mismatch then prints like "(480, 670) 320x50": the top left corner, then the size.
inline void PrintTo(const BannerPlacement& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ") " << p.width << "x" << p.height;
}
}  // namespace vendors

namespace {

using vendors::AdMobBannerAsk;
using vendors::AppLovinBannerAsk;
using vendors::BannerAsk;
using vendors::BannerPlacement;
using vendors::IronSourceBannerAsk;
using AdPosition = vendors::admob::AdPosition;
using AdSize = vendors::admob::AdSize;
using IsPosition = vendors::ironsource::BannerPosition;
using IsSize = vendors::ironsource::BannerSize;
namespace al = vendors::applovin;

TEST(BannerPlacementTest, EachNetworkPlacesItsBannerWhereItWasAsked) {
    struct Case {
        const char* name;
        // Holds the request of any one of the three networks, so a single table can mix them and
        // go through the same call.
        BannerAsk ask;
        float screenWidth, screenHeight;
        // In the order x, y, width, height, with x and y giving the banner's top left corner
        // measured from the top left of the screen.
        BannerPlacement placed;
    };
    // Centred means half of what is left over: (1280 - 320) / 2 = 480. Right and bottom subtract
    // the banner from the screen: 1280 - 468 = 812 and 720 - 50 = 670. Smart banners take the full
    // screen width and are 50 high here. A missing AdMob size gives 320x50, and an AppLovin width
    // of 0 gives 320, so its right edge case starts at 1280 - 320 = 960. AppLovin numbers that are
    // not edge codes, such as 100 and 200, are used as the corner itself.
    const Case cases[] = {
        // AdMob: a position on the screen's edges, corners or centre; its sizes.
        {"AdMob top", AdMobBannerAsk{AdPosition::Top, AdSize::Banner}, 1280, 720, {480, 0, 320, 50}},
        {"AdMob bottom", AdMobBannerAsk{AdPosition::Bottom, AdSize::Banner}, 1280, 720, {480, 670, 320, 50}},
        {"AdMob top left",
         AdMobBannerAsk{AdPosition::TopLeft, AdSize::IABBanner},
         1280,
         720,
         {0, 0, 468, 60}},
        {"AdMob top right",
         AdMobBannerAsk{AdPosition::TopRight, AdSize::IABBanner},
         1280,
         720,
         {812, 0, 468, 60}},
        {"AdMob bottom left",
         AdMobBannerAsk{AdPosition::BottomLeft, AdSize::Leaderboard},
         1280,
         720,
         {0, 630, 728, 90}},
        {"AdMob bottom right",
         AdMobBannerAsk{AdPosition::BottomRight, AdSize::MediumRectangle},
         1280,
         720,
         {980, 470, 300, 250}},
        {"AdMob centre",
         AdMobBannerAsk{AdPosition::Center, AdSize::MediumRectangle},
         1280,
         720,
         {490, 235, 300, 250}},
        {"AdMob smart",
         AdMobBannerAsk{AdPosition::Bottom, AdSize::SmartBanner},
         1280,
         720,
         {0, 670, 1280, 50}},
        {"AdMob default size", AdMobBannerAsk{AdPosition::Top, std::nullopt}, 1280, 720, {480, 0, 320, 50}},
        {"AdMob smaller screen",
         AdMobBannerAsk{AdPosition::BottomRight, AdSize::Banner},
         800,
         480,
         {480, 430, 320, 50}},
        // IronSource: top or bottom, centred.
        {"IronSource top",
         IronSourceBannerAsk{IsPosition::TOP, IsSize::BANNER},
         1280,
         720,
         {480, 0, 320, 50}},
        {"IronSource bottom",
         IronSourceBannerAsk{IsPosition::BOTTOM, IsSize::BANNER},
         1280,
         720,
         {480, 670, 320, 50}},
        {"IronSource large",
         IronSourceBannerAsk{IsPosition::BOTTOM, IsSize::LARGE},
         1280,
         720,
         {480, 630, 320, 90}},
        {"IronSource rectangle",
         IronSourceBannerAsk{IsPosition::TOP, IsSize::RECTANGLE},
         1280,
         720,
         {490, 0, 300, 250}},
        {"IronSource smart", IronSourceBannerAsk{IsPosition::TOP, IsSize::SMART}, 800, 480, {0, 0, 800, 50}},
        // AppLovin: edge codes or numbers from the top left, 50 high.
        {"AppLovin centre bottom",
         AppLovinBannerAsk{al::CENTER, al::BOTTOM, 320},
         1280,
         720,
         {480, 670, 320, 50}},
        {"AppLovin centre top", AppLovinBannerAsk{al::CENTER, al::TOP, 728}, 1280, 720, {276, 0, 728, 50}},
        {"AppLovin left top", AppLovinBannerAsk{al::LEFT, al::TOP, 468}, 1280, 720, {0, 0, 468, 50}},
        {"AppLovin right bottom",
         AppLovinBannerAsk{al::RIGHT, al::BOTTOM, 300},
         1280,
         720,
         {980, 670, 300, 50}},
        {"AppLovin at a point", AppLovinBannerAsk{100, 200, 320}, 1280, 720, {100, 200, 320, 50}},
        {"AppLovin no width", AppLovinBannerAsk{al::RIGHT, al::TOP, 0}, 1280, 720, {960, 0, 320, 50}},
        {"AppLovin smaller screen",
         AppLovinBannerAsk{al::CENTER, al::BOTTOM, 320},
         800,
         480,
         {240, 430, 320, 50}},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows share the one check below.
        SCOPED_TRACE(c.name);
        // Of works from the request and the screen size alone, so these rows need no simulated
        // network, scheduler or display.
        EXPECT_EQ(BannerPlacement::Of(c.ask, c.screenWidth, c.screenHeight), c.placed);
    }
}

// Takes the scheduler, the display and the helpers Fresh and RunTo from the shared ad test base.
// This part checks the other half of the path: that the request reaches the display unchanged,
// before any placement is worked out.
class BannerAskTest : public vendorstest::SimulatedAdTest {};

TEST_F(BannerAskTest, AdMobAndIronSourceTellTheDisplayWhatTheirBannerWasAskedFor) {
    const vendors::NetworkBehaviour behaviour = Fresh({}, 0.5, 2.0);
    vendors::SimulatedAdMob admob(scheduler, behaviour, display);
    // The size comes before the position here, while AdMobBannerAsk below takes the position
    // first. Both values differ from the top position and plain banner size used for IronSource,
    // so a leftover request cannot pass for the right one.
    auto banner = admob.CreateBanner("unit", AdSize::Leaderboard, AdPosition::BottomRight);
    banner->LoadAd({});
    // Loading goes through the scheduler, so the display is checked after time has been moved on.
    RunTo(1.0);
    // Asserted first, because comparing the request means little if another network, or none,
    // holds the banner.
    ASSERT_EQ(display.bannerNetwork, "AdMob");
    EXPECT_EQ(display.bannerAsk, BannerAsk(AdMobBannerAsk{AdPosition::BottomRight, AdSize::Leaderboard}));

    // Uses the same display while the AdMob banner object still exists, so the name and the
    // request recorded there must both be replaced by those of IronSource.
    vendors::SimulatedIronSource ironSource(scheduler, behaviour, display);
    ironSource.Init("app-key");
    ironSource.LoadBanner(IsSize::BANNER, IsPosition::TOP);
    RunTo(2.0);
    ASSERT_EQ(display.bannerNetwork, "IronSource");
    // Both sides are wrapped as BannerAsk, so the comparison covers which network's kind of
    // request it is as well as its position and size.
    EXPECT_EQ(display.bannerAsk, BannerAsk(IronSourceBannerAsk{IsPosition::TOP, IsSize::BANNER}));
}

}  // namespace
