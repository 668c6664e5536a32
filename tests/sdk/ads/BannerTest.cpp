// The banner: which network may load it (the first of the list), where and how big each network
// puts it, and the show, hide and destroy operations with the cross-promotion interstitial.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/vendors/AppLovin.h"
#include "sdk/ads/AdsManagerTestFixture.h"
#include "sdk/ads/MarloAdsManager.h"

namespace {

using adstest::Ads;
using adstest::Section;
using sdktest::Line;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
namespace al = vendors::applovin;
namespace is = vendors::ironsource;
using AdMobPosition = vendors::admob::AdPosition;
using AdMobSize = vendors::admob::AdSize;
using AppLovinPosition = vendors::SimulatedAppLovin::BannerPosition;

const Line kAdmobNotFirst = Ads("Admob Banner Ad not at No.1 in list");
const Line kIronSourceNotFirst = Ads("Iron Source Banner ad not at No.1 in list");
const Line kAppLovinNotFirst =
    Ads("Applovin Banner Ad not at No.1 in list therefore Applovin Banner is not showing");
// AdMob and AppLovin each write this line when the banner is switched off, so one start can hold
// it twice.
const Line kDisabled = Ads("Banner Ad Disbale");

// Builds the "AdType" object. `networks` must already be quoted JSON strings, or empty for an
// empty list; `position` goes in as bare text. The interstitial section is fixed to MarloAds at
// MainMenuPlay, which the cross-promotion test further down shows through.
std::string BannerSection(bool enabled, const std::string& position, const std::string& networks) {
    return R"({"BanerAd": {"Enabled": )" + std::string(enabled ? "true" : "false") + R"(, "Position": ")" +
           position + R"(", "Size": "Banner", "Network": [)" + networks + R"(]}, "Interstitial": )" +
           Section("MainMenuPlay", R"("MarloAds")") + "}";
}

// ---------------------------------------------------------------------------------------------
// The first entry of the list chooses the network

struct ChoiceCase {
    std::string name;
    bool enabled;
    std::string position;
    std::string networks;
    std::vector<Line> lines;  // the banner lines of the networks' start
    // What _currentBannerNetwork must hold as soon as the document has been applied, before a load
    // has had time to settle.
    AdNetworkName chosen;
    std::string onScreen;  // the network whose banner is on screen once loaded, empty for none
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

// The lines stand in the order in which the networks start: AdMob, IronSource, AppLovin. A network
// that gets its banner writes nothing, so "AdmobFirst" expects two lines, one from each of the
// others. The list is not walked further: with "Unity" first, the "Admob" behind it gets no
// banner.
const ChoiceCase kChoiceCases[] = {
    {"AdmobSecondGivesNoBanner",
     true,
     "TopCentre",
     R"("Unity", "Admob")",
     {kAdmobNotFirst, kIronSourceNotFirst, kAppLovinNotFirst},
     AdNetworkName::NONE,
     ""},
    {"EmptyListGivesNoBanner",
     true,
     "TopCentre",
     "",
     {kAdmobNotFirst, kIronSourceNotFirst, kAppLovinNotFirst},
     AdNetworkName::NONE,
     ""},
    {"AdmobFirst",
     true,
     "TopCentre",
     R"("Admob", "IronSource")",
     {kIronSourceNotFirst, kAppLovinNotFirst},
     AdNetworkName::ADMOB,
     "AdMob"},
    {"AdmobFirstButDisabled",
     false,
     "TopCentre",
     R"("Admob")",
     {kDisabled, kIronSourceNotFirst, kDisabled},
     AdNetworkName::NONE,
     ""},
    // IronSource asks neither the gate nor the switch.
    {"IronSourceFirstLoadsEvenWhenDisabled",
     false,
     "TopCentre",
     R"("IronSource")",
     {kDisabled, kDisabled},
     AdNetworkName::IRONSOURCE,
     "IronSource"},
    {"AppLovinFirst",
     true,
     "TopCentre",
     R"("Applovin")",
     {kAdmobNotFirst, kIronSourceNotFirst},
     AdNetworkName::APPLOVIN,
     "AppLovin"},
    {"AppLovinFirstButDisabled",
     false,
     "TopCentre",
     R"("Applovin")",
     {kDisabled, kIronSourceNotFirst, kDisabled},
     AdNetworkName::NONE,
     ""},
};

// Also serves the plain TEST_F cases below, which works as long as those never call GetParam().
class BannerChoiceTest : public adstest::AdsManagerTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(BannerChoiceTest, LinesNetworkAndScreen) {
    const ChoiceCase& c = GetParam();
    // Apply is used instead of Configure because Configure clears the log, and the start lines are
    // what this test reads.
    Apply(std::string(R"({"AllEnabled": true, )") + adstest::kAdIds + R"(, "AdType": )" +
          BannerSection(c.enabled, c.position, c.networks) + "}");
    // The search is case-sensitive, and leaving out the first letter matches "Banner" and "banner"
    // alike. LinesOf also empties the log, so the later look at the IronSource line sees only what
    // was written after this point.
    EXPECT_THAT(LinesOf("anner"), ElementsAreArray(c.lines));
    EXPECT_EQ(manager._currentBannerNetwork, c.chosen);

    // Loads settle over frames, so the display is checked only after a second of running.
    engine.RunFor(1.0);
    EXPECT_EQ(adDisplay.bannerNetwork, c.onScreen);
    EXPECT_EQ(adDisplay.bannerVisible, !c.onScreen.empty());
    // Counting requests at each network catches a banner that was loaded behind the chosen one,
    // which the display alone would not show.
    EXPECT_EQ(admob->banners().size(), c.chosen == AdNetworkName::ADMOB ? 1u : 0u);
    EXPECT_EQ(ironSource->bannerLoads().size(), c.chosen == AdNetworkName::IRONSOURCE ? 1u : 0u);
    EXPECT_EQ(appLovin->bannerShows().size(), c.chosen == AdNetworkName::APPLOVIN ? 1u : 0u);
    if (c.chosen == AdNetworkName::IRONSOURCE) {
        // The lower-case "iron" matters: the interstitial and rewarded lines of the same second
        // begin with "Iron" and are left out by the search.
        EXPECT_THAT(LinesOf("iron Source"), ElementsAre(Ads("iron Source: BannerAdLoadedEvent")));
    }
}

INSTANTIATE_TEST_SUITE_P(Banner, BannerChoiceTest, testing::ValuesIn(kChoiceCases),
                         [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST_F(BannerChoiceTest, AppLovinAtTopCentreIs320WideAtCentreTop) {
    Configure(BannerSection(true, "TopCentre", R"("Applovin")"));
    EXPECT_EQ(appLovin->adWidth(), 320);
    // Written as literal numbers, whereas the placement table below uses the constants in al by
    // name, so a changed constant shows up here.
    EXPECT_THAT(appLovin->bannerShows(), ElementsAre(AppLovinPosition{-10000.0f, -40000.0f}));
    EXPECT_EQ(adDisplay.bannerAsk, vendors::BannerAsk(vendors::AppLovinBannerAsk{-10000.0f, -40000.0f, 320}));
}

TEST_F(BannerChoiceTest, AFailedIronSourceBannerIsWrittenAndStaysTheNetwork) {
    vendors::NetworkBehaviour failing;
    failing.loads = false;
    failing.failMessage = "No Fill";
    // The third entry is IronSource's; the other three keep the default behaviour. This has to
    // come before Apply, because applying the document starts the networks and asks for the
    // banner.
    UseAdBehaviours({{}, {}, failing, {}});
    Apply(std::string(R"({"AllEnabled": true, )") + adstest::kAdIds + R"(, "AdType": )" +
          BannerSection(true, "BottomCentre", R"("IronSource")") + "}");
    engine.RunFor(1.0);
    EXPECT_THAT(LinesOf("iron Source"), ElementsAre(Ads("iron Source: BannerAdLoadFailedEvent: No Fill")));
    // A failed load does not reset the recorded network, so _currentBannerNetwork tells which
    // network was asked, not that a banner is on screen.
    EXPECT_EQ(manager._currentBannerNetwork, AdNetworkName::IRONSOURCE);
    EXPECT_EQ(adDisplay.bannerNetwork, "");
}

// ---------------------------------------------------------------------------------------------
// Position and size, per network

struct PlacementRow {
    BannerPosition position;
    BannerSize size;
    AdMobPosition admobPosition;
    // Empty where the size has no AdMob counterpart, as for NONE and for the unnamed value 0.
    std::optional<AdMobSize> admobSize;
    is::BannerPosition ironSourcePosition;
    std::optional<AppLovinPosition> appLovinAt;  // no show call without one
    // Checked in rows without a show call too, because the width is set even when no banner is
    // shown.
    int appLovinWidth;
};

// Corners keep their place at AdMob and AppLovin, but IronSource knows only the edge: TopLeft
// becomes TOP and BottomRight becomes BOTTOM. The last two rows fix the fallbacks for positions
// outside those six: TopRight at AdMob, BOTTOM at IronSource, no show at AppLovin. An unmatched
// size gives AppLovin the width 320, the same as Banner and SmartBanner.
const PlacementRow kPlacementRows[] = {
    {BannerPosition::Top, BannerSize::Banner, AdMobPosition::Top, AdMobSize::Banner, is::BannerPosition::TOP,
     AppLovinPosition{al::CENTER, al::TOP}, 320},
    {BannerPosition::Bottom, BannerSize::MediumRectangle, AdMobPosition::Bottom, AdMobSize::MediumRectangle,
     is::BannerPosition::BOTTOM, AppLovinPosition{al::CENTER, al::BOTTOM}, 300},
    {BannerPosition::TopLeft, BannerSize::IABBanner, AdMobPosition::TopLeft, AdMobSize::IABBanner,
     is::BannerPosition::TOP, AppLovinPosition{al::LEFT, al::TOP}, 468},
    {BannerPosition::TopRight, BannerSize::Leaderboard, AdMobPosition::TopRight, AdMobSize::Leaderboard,
     is::BannerPosition::TOP, AppLovinPosition{al::RIGHT, al::TOP}, 728},
    {BannerPosition::BottomLeft, BannerSize::SmartBanner, AdMobPosition::BottomLeft, AdMobSize::SmartBanner,
     is::BannerPosition::BOTTOM, AppLovinPosition{al::LEFT, al::BOTTOM}, 320},
    {BannerPosition::BottomRight, BannerSize::Banner, AdMobPosition::BottomRight, AdMobSize::Banner,
     is::BannerPosition::BOTTOM, AppLovinPosition{al::RIGHT, al::BOTTOM}, 320},
    {BannerPosition::Center, BannerSize::NONE, AdMobPosition::TopRight, std::nullopt,
     is::BannerPosition::BOTTOM, std::nullopt, 320},
    {static_cast<BannerPosition>(42), static_cast<BannerSize>(0), AdMobPosition::TopRight, std::nullopt,
     is::BannerPosition::BOTTOM, std::nullopt, 320},
};

using BannerPlacementTest = adstest::AdsManagerTest;

TEST_F(BannerPlacementTest, EachNetworkTranslatesPositionAndSize) {
    // The empty network list keeps a banner from loading at the start, so the requests seen below
    // come from the direct calls in the loop.
    Configure(BannerSection(true, "TopCentre", ""));
    // A reference into the manager's own record: the edits in the loop are what its initialisers
    // read on the next call.
    MarloBannerMediation& banner = *manager._marloAdType->_marloBannerMediation;
    for (const PlacementRow& row : kPlacementRows) {
        SCOPED_TRACE(ToString(row.position) + " / " + ToString(row.size));
        banner._position = row.position;
        banner._size = row.size;

        // Each initialiser loads only when its network is first in the list, so the list is
        // rewritten before each of the three calls.
        banner._adNetworkName = std::vector<AdNetworkName>{AdNetworkName::ADMOB};
        manager.intializeAdmobBanner();
        // Stops the test here if no banner was made, since calling back() on an empty vector is
        // undefined.
        ASSERT_FALSE(admob->banners().empty());
        EXPECT_EQ(admob->banners().back().unitId, "admob-banner");
        EXPECT_EQ(admob->banners().back().position, row.admobPosition);
        EXPECT_EQ(admob->banners().back().size, row.admobSize);

        banner._adNetworkName = std::vector<AdNetworkName>{AdNetworkName::IRONSOURCE};
        manager.InitializeISBanner();
        ASSERT_FALSE(ironSource->bannerLoads().empty());
        // The size stays BANNER in every row, whatever size the row configures; only the position
        // is translated for IronSource.
        EXPECT_EQ(ironSource->bannerLoads().back(), (vendors::SimulatedIronSource::BannerRequest{
                                                        is::BannerSize::BANNER, row.ironSourcePosition}));

        banner._adNetworkName = std::vector<AdNetworkName>{AdNetworkName::APPLOVIN};
        // Taken before the call so that a row without an AppLovin position can prove that no show
        // was added; back() would still return the previous row's show.
        const std::size_t shows = appLovin->bannerShows().size();
        manager.InitializeAppLovinBanner();
        EXPECT_EQ(appLovin->adWidth(), row.appLovinWidth);
        if (row.appLovinAt) {
            ASSERT_EQ(appLovin->bannerShows().size(), shows + 1);
            EXPECT_EQ(appLovin->bannerShows().back(), *row.appLovinAt);
        } else {
            EXPECT_EQ(appLovin->bannerShows().size(), shows);
        }
        // The network is recorded even in the rows where AppLovin was given no show call.
        EXPECT_EQ(manager._currentBannerNetwork, AdNetworkName::APPLOVIN);
    }
    // An empty result shows that no call was turned away by the switch or the first-in-list check,
    // as both write a line with "Banner" in it.
    EXPECT_THAT(LinesOf("anner"), IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// Show, hide and destroy, and the cross-promotion interstitial, per banner network

struct BannerNetwork {
    // The spelling differs from the display's: "Applovin" in the document is "AppLovin" on screen.
    std::string configured;  // the name in the list
    AdNetworkName network;
    std::string onScreen;  // as the display names it
};

void PrintTo(const BannerNetwork& n, std::ostream* os) {
    *os << n.onScreen;
}

const BannerNetwork kBannerNetworks[] = {
    {"Admob", AdNetworkName::ADMOB, "AdMob"},
    {"IronSource", AdNetworkName::IRONSOURCE, "IronSource"},
    {"Applovin", AdNetworkName::APPLOVIN, "AppLovin"},
};

class BannerOperationsTest : public adstest::AdsManagerTest,
                             public testing::WithParamInterface<BannerNetwork> {
  protected:
    // GetParam() is usable in a constructor because GoogleTest sets the parameter before it builds
    // the fixture. Configure returns after a second of frames, so each test starts with the banner
    // loaded and an empty log.
    BannerOperationsTest() {
        Configure(BannerSection(true, "BottomCentre", "\"" + GetParam().configured + "\""));
    }

    // A hidden banner still belongs to its network: the name is expected in both states and only
    // the visibility changes.
    void ExpectOnScreen(bool visible) {
        EXPECT_EQ(adDisplay.bannerNetwork, GetParam().onScreen);
        EXPECT_EQ(adDisplay.bannerVisible, visible);
    }
};

TEST_P(BannerOperationsTest, HideAndShowRecordTheGamesWish) {
    ExpectOnScreen(true);
    manager.hideBanner();
    ExpectOnScreen(false);
    EXPECT_TRUE(manager._isDevBannerHide);
    manager.showBanner();
    ExpectOnScreen(true);
    EXPECT_FALSE(manager._isDevBannerHide);
    EXPECT_THAT(TakeLines(), IsEmpty());
}

TEST_P(BannerOperationsTest, TheCrossPromotionInterstitialHidesTheBannerUnlessTheGameHidItItself) {
    // One promoted app is good for two shows, and this test uses both: one with the banner wanted,
    // one after the game has hidden it.
    CrossPromoInterstitial& promo = LoadedCrossPromo();
    ExpectOnScreen(true);

    manager.ShowInterstitial(PlaceholderName::MainMenuPlay);
    EXPECT_THAT(LinesOf("ShowInterstitial"),
                ElementsAre(Ads("ShowInterstitial(): PlaceholderName MainMenuPlay Found"),
                            Ads("ShowInterstitial(): Adnetwork MARLOADS Found")));
    ExpectOnScreen(false);
    // Closing the promotion brings the banner back because _isDevBannerHide is still false; the
    // promotion hid the banner without touching that flag.
    promo.hideInterstitial();
    ExpectOnScreen(true);
    EXPECT_FALSE(manager._isDevBannerHide);

    manager.hideBanner();
    ASSERT_TRUE(promo.isLoaded()) << "one promoted app is shown twice";
    manager.ShowInterstitial(PlaceholderName::MainMenuPlay);
    ExpectOnScreen(false);
    promo.hideInterstitial();
    // The flag set by hideBanner() outlasts the promotion, so closing it must not bring back a
    // banner the game does not want.
    ExpectOnScreen(false);
    EXPECT_TRUE(manager._isDevBannerHide);
}

TEST_P(BannerOperationsTest, DestroyRemovesOnlyAnAdMobBanner) {
    manager.destroyBanner();
    const bool admobBanner = GetParam().network == AdNetworkName::ADMOB;
    EXPECT_EQ(adDisplay.bannerNetwork, admobBanner ? "" : GetParam().onScreen);
    EXPECT_EQ(adDisplay.bannerVisible, !admobBanner);
    if (admobBanner) {
        EXPECT_TRUE(admob->banners().at(0).destroyed);
    }
    // Destroying leaves the recorded network as it was, for AdMob as well.
    EXPECT_EQ(manager._currentBannerNetwork, GetParam().network);
    // Only AdMob's banner is held through bannerView, and the pointer stays set after the destroy,
    // so a non-null bannerView does not mean that a banner exists on screen.
    EXPECT_EQ(manager.bannerView != nullptr, admobBanner);
    EXPECT_THAT(TakeLines(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Banner, BannerOperationsTest, testing::ValuesIn(kBannerNetworks),
                         [](const testing::TestParamInfo<BannerNetwork>& info) {
                             return info.param.onScreen;
                         });

}  // namespace
