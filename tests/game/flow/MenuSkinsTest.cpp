// The skin screen: paging with the materials and stat bars, the arrows and buttons that follow the
// skin on show, unlocking by balance (compared, never spent), and the coin video.
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "MenuTestFixture.h"

namespace {

using menutest::MenuTest;
using testing::ElementsAre;
using testing::IsEmpty;

class MenuSkinsTest : public MenuTest {
  protected:
    // Tests put balances and ownership into the store before this call, so the menu loads with
    // them in place. The closing Journal() drops the requests made by loading and changing
    // screens.
    void OpenSkins() {
        LoadMenu();
        Call("GoToGorillaSelection");
        Journal();
    }
    // Pages forward only, so a skin already passed leaves the menu where it is. The target must be
    // at most 3: paging stops there and the loop would not end.
    void PageTo(int skin) {
        while (menu->GorillaNum < skin)
            Call("Right");
    }
    // Opens the purchase confirmation of `skin` and confirms it.
    void Confirm(int skin) {
        PageTo(skin);
        Call("BuyButtonWork");
        Call("GetItNowWork");
    }
    float Bar(const char* name) const {
        return Object(std::string("Canvas/Skins/") + name).GetComponent<ui::Image>()->fillAmount;
    }
    std::shared_ptr<render::Material> MaterialOf(const char* part) const {
        return Object(part).GetComponent<render::SkinnedMeshRenderer>()->material();
    }
};

// Paging stops at both ends; every step applies the new skin to each part and the three bars.
TEST_F(MenuSkinsTest, PagingStopsAtBothEndsAndAppliesEachSkin) {
    OpenSkins();
    struct Step {
        const char* operation;
        int skin;
        float power, stamina, health;
        int material;  // -1: none applied yet, as the scene is authored showing skin 0
    };
    // The walk presses each arrow once more at its end. The first Left finds skin 0 already on
    // show and applies no material, hence -1; the later arrival at 0 comes from skin 1 and does
    // apply material 0.
    const Step steps[] = {{"Left", 0, 0.5f, 0.6f, 0.7f, -1}, {"Right", 1, 0.7f, 0.5f, 0.8f, 1},
                          {"Right", 2, 0.8f, 0.9f, 0.6f, 2}, {"Right", 3, 1.0f, 0.8f, 1.0f, 3},
                          {"Right", 3, 1.0f, 0.8f, 1.0f, 3}, {"Left", 2, 0.8f, 0.9f, 0.6f, 2},
                          {"Left", 1, 0.7f, 0.5f, 0.8f, 1},  {"Left", 0, 0.5f, 0.6f, 0.7f, 0},
                          {"Left", 0, 0.5f, 0.6f, 0.7f, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.operation) + " to " + std::to_string(step.skin));
        Call(step.operation);
        EXPECT_EQ(menu->GorillaNum, step.skin);
        EXPECT_FLOAT_EQ(Bar("Power"), step.power);
        EXPECT_FLOAT_EQ(Bar("Stamina"), step.stamina);
        EXPECT_FLOAT_EQ(Bar("Health"), step.health);
        // Shared pointers compare by identity, so the part must hold the very material from the
        // list.
        const auto expected = step.material < 0 ? nullptr : skins[step.material];
        EXPECT_EQ(MaterialOf("Gorilla/Hero/Body"), expected);
        EXPECT_EQ(MaterialOf("Gorilla/Hero/Collar"), expected);
    }
    EXPECT_THAT(Journal(), IsEmpty());
}

TEST_F(MenuSkinsTest, ArrowsAndButtonsFollowTheSkinOnShowAndItsOwnership) {
    // Ownership is a stored 1 under the skin's key; skin 0 is playable without one.
    store.SetInt("Gorilla2", 1);
    store.SetInt("Score", 100000);  // the balance plays no part
    OpenSkins();
    struct Expect {
        bool left, right, play, lock, buy;
    };
    // One row per skin: an arrow vanishes at its own end, and Lock and Buy appear together exactly
    // where Play does not.
    const Expect bySkin[] = {{false, true, true, false, false},
                             {true, true, false, true, true},
                             {true, true, true, false, false},
                             {true, false, false, true, true}};
    for (int skin = 0; skin < 4; ++skin) {
        SCOPED_TRACE("skin " + std::to_string(skin));
        PageTo(skin);
        const Expect& e = bySkin[skin];
        EXPECT_EQ(Shown("Canvas/Skins/Left"), e.left);
        EXPECT_EQ(Shown("Canvas/Skins/Right"), e.right);
        EXPECT_EQ(Shown("Canvas/Skins/Play"), e.play);
        EXPECT_EQ(Shown("Canvas/Skins/Lock"), e.lock);
        EXPECT_EQ(Shown("Canvas/Skins/Buy"), e.buy);
    }
}

TEST_F(MenuSkinsTest, TheConfirmationNamesThePriceOfTheSkinOnShow) {
    OpenSkins();
    for (int skin = 1; skin < 4; ++skin) {
        PageTo(skin);
        Call("BuyButtonWork");
        EXPECT_TRUE(Shown("Canvas/AreYouSure"));
        // Index 0 only keeps the numbers in step with the skins, as the loop starts at 1. These
        // are the display prices of the scene's list, separate from the balance thresholds.
        static constexpr const char* kPrices[] = {"0", "2", "5", "9"};
        EXPECT_EQ(Object("Canvas/AreYouSure/BuyText").GetComponent<ui::Text>()->text,
                  std::string("ARE YOU SURE ?\nYOU WANT TO BUY THIS TIGER FOR $") + kPrices[skin] + ".");
        Call("NoThanksWork");
        EXPECT_FALSE(Shown("Canvas/AreYouSure"));
    }
}

struct UnlockCase {
    int skin;
    int32_t balance;
    bool unlocks;
};

void PrintTo(const UnlockCase& c, std::ostream* os) {
    *os << "skin " << c.skin << " at " << c.balance;
}

class MenuUnlockTest : public MenuSkinsTest, public testing::WithParamInterface<UnlockCase> {};

// A skin unlocks when the balance is above its threshold; the balance stays what it was.
TEST_P(MenuUnlockTest, ComparesTheBalanceWithTheThreshold) {
    const UnlockCase& c = GetParam();
    store.SetInt("Score", c.balance);
    OpenSkins();
    Confirm(c.skin);
    const std::string key = "Gorilla" + std::to_string(c.skin);
    EXPECT_EQ(store.GetInt(key), c.unlocks ? 1 : 0);
    EXPECT_EQ(store.GetInt("Score"), c.balance);
    EXPECT_EQ(Shown("Canvas/AreYouSure"), !c.unlocks);  // the not-enough dialog opens over it
    EXPECT_EQ(Shown("Canvas/Sorry"), !c.unlocks);
    EXPECT_EQ(Shown("Canvas/Skins/Play"), c.unlocks);
    EXPECT_EQ(Shown("Canvas/Skins/Buy"), !c.unlocks);
    for (int other = 1; other < 4; ++other)
        if (other != c.skin) {
            EXPECT_FALSE(store.HasKey("Gorilla" + std::to_string(other))) << other;
        }
    EXPECT_THAT(Journal(), IsEmpty());
}

// Each skin is tried at its threshold and one above: 3000 is refused for skin 1 and 3001 unlocks
// it, which pins a strict comparison.
INSTANTIATE_TEST_SUITE_P(Thresholds, MenuUnlockTest,
                         testing::Values(UnlockCase{1, 3000, false}, UnlockCase{1, 3001, true},
                                         UnlockCase{2, 8000, false}, UnlockCase{2, 8001, true},
                                         UnlockCase{3, 15000, false}, UnlockCase{3, 15001, true},
                                         UnlockCase{3, 0, false}),
                         [](const testing::TestParamInfo<UnlockCase>& info) {
                             return "Skin" + std::to_string(info.param.skin) + "At" +
                                    std::to_string(info.param.balance);
                         });

TEST_F(MenuSkinsTest, EnoughCoinsUnlockEverySkinOneAfterAnotherForNothing) {
    // 20000 passes each threshold but not their sum, 26000. Were coins spent, 9000 would be left
    // after skins 1 and 2, too little for skin 3.
    store.SetInt("Score", 20000);
    OpenSkins();
    for (int skin = 1; skin < 4; ++skin) {
        Confirm(skin);
        EXPECT_EQ(store.GetInt("Gorilla" + std::to_string(skin)), 1);
    }
    EXPECT_EQ(store.GetInt("Score"), 20000);
    EXPECT_FALSE(Shown("Canvas/Skins/Buy"));
}

TEST_F(MenuSkinsTest, SkinZeroIsNeverBought) {
    OpenSkins();
    // Skin 0 is on show with a balance of 0. The operations are called by name, so the hidden Buy
    // button does not stop them.
    Call("BuyButtonWork");
    Call("GetItNowWork");
    EXPECT_FALSE(Shown("Canvas/Sorry"));
    EXPECT_FALSE(store.HasKey("Gorilla0"));
}

TEST_F(MenuSkinsTest, CancellingTheNotEnoughDialogClosesBoth) {
    OpenSkins();
    Confirm(1);
    // Without this, the checks below would pass even if the dialogs had not opened.
    ASSERT_TRUE(Shown("Canvas/Sorry"));
    Call("SorryCancel");
    EXPECT_FALSE(Shown("Canvas/Sorry"));
    EXPECT_FALSE(Shown("Canvas/AreYouSure"));
}

TEST_F(MenuSkinsTest, AWatchedCoinVideoPaysAHundredAndShowsTheNoticeForTwoAndAHalfSeconds) {
    // 2950 is refused at first; one payment of 100 makes 3050, above the threshold of 3000.
    store.SetInt("Score", 2950);
    OpenSkins();
    Confirm(1);
    Call("SorryWatchVideo");
    EXPECT_THAT(Journal(), ElementsAre("rewarded MainMenuRewarded", "event watch-video-EarnCoins"));
    FinishVideo();
    EXPECT_EQ(store.GetInt("Score"), 3050);
    EXPECT_FALSE(Shown("Canvas/Sorry"));
    EXPECT_FALSE(Shown("Canvas/AreYouSure"));
    EXPECT_TRUE(Shown("Canvas/RewardCoin"));
    // FinishVideo has already run one frame, so this check falls near 2.42 seconds and the next
    // near 2.57, either side of the 2.5 limit.
    Run(2.4);
    EXPECT_TRUE(Shown("Canvas/RewardCoin"));
    Run(0.15);
    EXPECT_FALSE(Shown("Canvas/RewardCoin"));
    // Now above the threshold: the same skin unlocks.
    Confirm(1);
    EXPECT_EQ(store.GetInt("Gorilla1"), 1);
}

TEST_F(MenuSkinsTest, EveryWatchedVideoPaysAndOthersPayNothing) {
    OpenSkins();
    Confirm(1);
    // The balance is the running total after each video: a completed one adds 100, the others
    // leave it alone. Even 300 stays below skin 1's threshold, so GetItNowWork keeps opening the
    // not-enough dialog.
    const struct {
        const char* adState;
        int32_t balance;
    } videos[] = {{"incentivized_result_complete", 100},
                  {"incentivized_result_skipped", 100},
                  {"", 100},
                  {"incentivized_result_complete", 200},
                  {"incentivized_result_complete", 300}};
    for (const auto& video : videos) {
        SCOPED_TRACE(video.adState);
        Call("GetItNowWork");  // the dialogs up again, as the player would open them
        Call("SorryWatchVideo");
        FinishVideo(video.adState);
        EXPECT_EQ(store.GetInt("Score"), video.balance);
        const bool paid = std::string(video.adState) == "incentivized_result_complete";
        EXPECT_EQ(Shown("Canvas/Sorry"), !paid);
        EXPECT_EQ(Shown("Canvas/AreYouSure"), !paid);
        Call("BuyButtonWork");
    }
}

TEST_F(MenuSkinsTest, TheBalanceStopsAtTheLargestStoredNumber) {
    // 2147483597 plus 100 would pass the int32_t limit of 2147483647 by 50, so the sum has to be
    // held at the limit.
    store.SetInt("Score", std::numeric_limits<int32_t>::max() - 50);
    OpenSkins();
    // Such a balance unlocks skin 1 instead of opening the not-enough dialog; the video operation
    // is called by name and pays all the same.
    Confirm(1);
    Call("SorryWatchVideo");
    FinishVideo();
    EXPECT_EQ(store.GetInt("Score"), std::numeric_limits<int32_t>::max());
    // Starting at the limit, a second payment must neither wrap round nor lower the balance.
    Call("SorryWatchVideo");
    FinishVideo();
    EXPECT_EQ(store.GetInt("Score"), std::numeric_limits<int32_t>::max());
}

TEST_F(MenuSkinsTest, WithoutAnAdsManagerTheVideoButtonDoesNothing) {
    // OpenSkins would create the SDK components, so the menu is loaded directly here.
    LoadMenu(/*withSdk=*/false);
    Call("GoToGorillaSelection");
    Confirm(1);
    Call("SorryWatchVideo");
    EXPECT_TRUE(Shown("Canvas/Sorry"));
    EXPECT_EQ(store.GetInt("Score"), 0);
    EXPECT_THAT(analyticsRecorder.EventsOf("Flurry"), IsEmpty());
}

TEST_F(MenuSkinsTest, LeavingForTheLevelsStoresTheSkinOnShow) {
    store.SetInt("Gorilla3", 1);
    OpenSkins();
    PageTo(3);
    Call("GoToLevelSelection");
    EXPECT_EQ(store.GetInt("SelectedGorilla"), 3);
    Call("GoBackGorillaSelection");
    EXPECT_EQ(menu->GorillaNum, 3);  // the skin last shown, coming back
}

// Lists authored shorter than the four skins leave out what they lack rather than read past it.
TEST_F(MenuSkinsTest, ShortSkinListsAreNotReadPastTheirEnd) {
    std::string scene = menutest::kMenuScene;
    // Each text must match the fixture's scene exactly; the assertion stops the test before
    // replace could throw on npos.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {R"("PowerValues": [0.5, 0.7, 0.8, 1.0])", R"("PowerValues": [0.5])"},
             {R"("PricesOfGorilla": [0, 2, 5, 9])", R"("PricesOfGorilla": [0, 2])"}}) {
        ASSERT_NE(scene.find(from), std::string::npos) << from;
        scene.replace(scene.find(from), from.size(), to);
    }
    LoadMenu(true, scene);
    // Loading the scene fills Mats with all four skins, so the list is cut after loading and
    // before paging.
    menu->Mats.resize(2);
    Call("GoToGorillaSelection");
    PageTo(3);
    // Skins 1 to 3 have no power value, so the bar keeps the 0.5 of skin 0, while the full stamina
    // list still gives 0.8.
    EXPECT_FLOAT_EQ(Bar("Power"), 0.5f);
    EXPECT_FLOAT_EQ(Bar("Stamina"), 0.8f);
    // Skin 1 was the last with a material, and the part keeps it through skins 2 and 3.
    EXPECT_EQ(MaterialOf("Gorilla/Hero/Body"), skins[1]);
    // Skin 3 has no price in the two-entry list; the confirmation opens even so.
    Call("BuyButtonWork");
    EXPECT_TRUE(Shown("Canvas/AreYouSure"));
}

}  // namespace
