// The level screen: the lock overlays by the stored "Unlocked_Levels", the unlock video and its
// notice, and what a fresh installation opens on.
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "MenuTestFixture.h"

namespace {

using menutest::kLevels;
using menutest::MenuTest;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Adds two helpers to the shared menu fixture: one brings the menu to the level screen the way a
// player gets there, through the skins, and the other reads back which levels are open from the
// lock overlays. The tests below pair them with the store, so that what is saved and what is shown
// are checked together.
class MenuLevelsTest : public MenuTest {
  protected:
    void OpenLevels() {
        Call("GoToGorillaSelection");
        Call("GoToLevelSelection");
        // Reading the journal also empties it. The two screens just passed ask for interstitials
        // and report events, and a test that compares the whole journal must not find those
        // entries in it.
        Journal();
    }
    // Which levels show no lock overlay.
    std::vector<int> OpenLevelsShown() const {
        // Filled in ascending order, so callers compare it with ordered matchers. The check reads
        // each lock's own flag, which is why it also works while the level screen is closed, as in
        // the lock cases below.
        std::vector<int> open;
        for (int level = 0; level < kLevels; ++level)
            if (!Object("Canvas/Levels/Level" + std::to_string(level) + "/Lock").activeSelf())
                open.push_back(level);
        return open;
    }
};

struct LockCase {
    const char* name;
    // An absent key and a stored 0 are separate cases, though both must leave just level 0 open.
    std::optional<int32_t> unlocked;  // the stored "Unlocked_Levels"; none: never written
    std::vector<int> open;
};

// GoogleTest finds this overload by the argument's type, so it has to stay in the same namespace
// as LockCase. A failure then prints the case's name instead of its raw bytes.
void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuLockTest : public MenuLevelsTest, public testing::WithParamInterface<LockCase> {};

TEST_P(MenuLockTest, HidesTheOverlaysOfTheOpenLevels) {
    // Stored before the load, because the overlays are read straight after it with no further
    // frame run by the test.
    if (GetParam().unlocked) store.SetInt("Unlocked_Levels", *GetParam().unlocked);
    LoadMenu();
    EXPECT_THAT(OpenLevelsShown(), ElementsAreArray(GetParam().open));
}

// A stored value n opens levels 0 to n: 2 opens 0, 1 and 2, while -1 lies below the first index
// and opens none. The case names become part of the test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, MenuLockTest,
    testing::Values(LockCase{"Absent", std::nullopt, {0}}, LockCase{"Zero", 0, {0}},
                    LockCase{"Two", 2, {0, 1, 2}}, LockCase{"LastLevel", 3, {0, 1, 2, 3}},
                    // Completing the last level or watching more videos than there are locks
                    // runs the value past the list: every level is open, nothing more.
                    LockCase{"OnePast", 4, {0, 1, 2, 3}}, LockCase{"FarPast", 1000, {0, 1, 2, 3}},
                    LockCase{"Largest", std::numeric_limits<int32_t>::max(), {0, 1, 2, 3}},
                    LockCase{"Negative", -1, {}}),
    [](const testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST_F(MenuLevelsTest, AWatchedUnlockVideoOpensTheNextLevelAtOnceAndShowsTheNotice) {
    store.SetInt("Unlocked_Levels", 2);
    LoadMenu();
    OpenLevels();
    Call("UnlockLevel");
    EXPECT_THAT(Journal(), ElementsAre("rewarded LvlSelectionRewarded", "event watch-video-UnlcokLVL"));
    // Asking for the video must not pay the reward. The value stays at 2 until the video is
    // finished, and then goes to 3.
    EXPECT_EQ(store.GetInt("Unlocked_Levels"), 2);
    FinishVideo();
    EXPECT_EQ(store.GetInt("Unlocked_Levels"), 3);
    EXPECT_THAT(OpenLevelsShown(), ElementsAre(0, 1, 2, 3));
    EXPECT_TRUE(Shown("Canvas/RewardLevel"));
    // The two waits bracket the notice's life of about 2.5 s: still up at 2.4, gone at 2.55.
    Run(2.4);
    EXPECT_TRUE(Shown("Canvas/RewardLevel"));
    Run(0.15);
    EXPECT_FALSE(Shown("Canvas/RewardLevel"));
}

TEST_F(MenuLevelsTest, UnlockVideosKeepCountingWhenEveryLevelIsOpen) {
    store.SetInt("Unlocked_Levels", 3);
    LoadMenu();
    OpenLevels();
    // The stored count has no cap at the last level: from 3 it goes to 4, 5 and 6, with the same
    // four levels open after each video.
    for (int32_t expected : {4, 5, 6}) {
        Call("UnlockLevel");
        FinishVideo();
        EXPECT_EQ(store.GetInt("Unlocked_Levels"), expected);
        EXPECT_TRUE(Shown("Canvas/RewardLevel"));
        EXPECT_THAT(OpenLevelsShown(), ElementsAre(0, 1, 2, 3));
    }
}

TEST_F(MenuLevelsTest, AnUnlockVideoNotWatchedToTheEndOpensNothing) {
    LoadMenu();
    OpenLevels();
    Call("UnlockLevel");
    // A result other than a completed view must leave the store and the locks alone. The key was
    // not written here, and reading it gives 0.
    FinishVideo("incentivized_result_skipped");
    EXPECT_EQ(store.GetInt("Unlocked_Levels"), 0);
    EXPECT_FALSE(Shown("Canvas/RewardLevel"));
    EXPECT_THAT(OpenLevelsShown(), ElementsAre(0));
}

TEST_F(MenuLevelsTest, WithoutAnAdsManagerTheUnlockButtonDoesNothing) {
    LoadMenu(/*withSdk=*/false);
    OpenLevels();
    Call("UnlockLevel");
    EXPECT_EQ(store.GetInt("Unlocked_Levels"), 0);
    // The list covers the whole test, so the two screen changes in OpenLevels must not have
    // reported anything either.
    EXPECT_TRUE(analyticsRecorder.EventsOf("Flurry").empty());
}

// The ads manager outlives the menu: a reward that arrives after the level scene has replaced the
// menu still goes into the store.
TEST_F(MenuLevelsTest, ARewardThatComesAfterTheMenuHasGoneStillCounts) {
    // Each row gives the operations that end in a video request, then the key its reward is paid
    // into and the value expected there from an empty store.
    const struct {
        std::vector<std::string> toTheVideo;
        const char* key;
        int32_t value;
    } videos[] = {
        {{"GoToGorillaSelection", "Right", "BuyButtonWork", "GetItNowWork", "SorryWatchVideo"}, "Score", 100},
        {{"GoToGorillaSelection", "GoToLevelSelection", "UnlockLevel"}, "Unlocked_Levels", 1}};
    for (const auto& video : videos) {
        SCOPED_TRACE(video.key);
        // Clears what the previous row saved, so that each reward is counted from nothing.
        store.DeleteAll();
        LoadMenu();
        for (const std::string& operation : video.toTheVideo)
            Call(operation);
        // The level is started while the video is still pending. The wait of 1.1 s outlasts the
        // one-second delay before the scene change, and the assertion makes sure the menu is gone
        // before the reward arrives; otherwise this would test just the ordinary case.
        Call("GoToGamePlay");
        Run(1.1);
        ASSERT_EQ(ActiveSceneName(), "Level");
        FinishVideo();
        EXPECT_EQ(store.GetInt(video.key), video.value);
    }
}

TEST_F(MenuLevelsTest, AFreshInstallationShowsNoCoinsOneLevelAndOneSkin) {
    LoadMenu();
    EXPECT_EQ(Object("Canvas/Score").GetComponent<ui::Text>()->text, "0");
    EXPECT_THAT(OpenLevelsShown(), ElementsAre(0));
    Call("GoToGorillaSelection");
    EXPECT_TRUE(Shown("Canvas/Skins/Play"));
    // Skin 0 can be played from the start; each press of "Right" moves on to one of the skins 1 to
    // 3, which must be locked.
    for (int skin = 1; skin < 4; ++skin) {
        Call("Right");
        EXPECT_TRUE(Shown("Canvas/Skins/Lock")) << skin;
        EXPECT_FALSE(Shown("Canvas/Skins/Play")) << skin;
    }
    // Showing the defaults must not write them. GetInt would read 0 in either case, so the test
    // asks whether the keys exist.
    EXPECT_FALSE(store.HasKey("Score"));
    EXPECT_FALSE(store.HasKey("Unlocked_Levels"));
}

TEST_F(MenuLevelsTest, TheCoinCounterFollowsTheStoreEveryFrame) {
    store.SetInt("Score", 1250);
    LoadMenu();
    EXPECT_EQ(Object("Canvas/Score").GetComponent<ui::Text>()->text, "1250");
    store.SetInt("Score", 3050);
    // One frame is enough for the new amount to appear, without a reload or an operation on the
    // menu.
    engine.Step(kFrame);
    EXPECT_EQ(Object("Canvas/Score").GetComponent<ui::Text>()->text, "3050");
}

}  // namespace
