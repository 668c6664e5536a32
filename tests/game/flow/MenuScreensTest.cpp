// The menu's screens: what each operation shows and hides, which interstitial placement it asks
// for and which event it reports (in that order), where it puts the promotion icon; the model's
// delayed reveal; the panel canvas's mode; the first frame, plain and on the way back from a level.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "MenuTestFixture.h"

namespace {

using menutest::MenuTest;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// One row describes one operation: how to reach its starting screen, what to call, and what must
// have changed afterwards. The shown and hidden lists cover just the paths they name, while the
// journal is compared whole and in order, so an extra request or event fails the row.
struct TransitionCase {
    const char* name;
    std::vector<std::string> before;  // operations that reach the screen the case starts from
    const char* operation;
    // Set just for SetLevelNumber, which takes the level's index; the other rows leave it empty.
    std::optional<int> argument;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    std::vector<std::string> journal;
    const char* icon;  // see IconPlacement
};

void PrintTo(const TransitionCase& c, std::ostream* os) {
    *os << c.name;
}

// Separate from MenuTest because GoogleTest does not allow TEST_F and TEST_P tests in the same
// suite, and this file uses MenuTest with TEST_F.
class MenuTransitionTest : public MenuTest, public testing::WithParamInterface<TransitionCase> {};

TEST_P(MenuTransitionTest, ShowsHidesAsksAndReports) {
    const TransitionCase& c = GetParam();
    store.SetInt("LevelNum", 4);
    LoadMenu();
    for (const std::string& step : c.before)
        Call(step);
    // With the model already up, the rows that leave the skin screen prove that the operation
    // hides it. Without the wait it would be hidden anyway, because its reveal was not yet due.
    Run(1.0);  // past the model's reveal
    // Drops what the load and the preparing steps recorded, leaving the journal to the operation
    // under test.
    Journal();
    // Marks the icon just before the call, so that "unmoved" can be told from being placed again.
    MarkIcon();
    Call(c.operation, c.argument);
    for (const std::string& path : c.shown)
        EXPECT_TRUE(Shown(path)) << path;
    for (const std::string& path : c.hidden)
        EXPECT_FALSE(Shown(path)) << path;
    EXPECT_THAT(Journal(), ElementsAreArray(c.journal));
    EXPECT_EQ(IconPlacement(), c.icon);
}

// Routes shared by several rows. The one to the levels passes through the skin screen, so the
// skin's own request and event are recorded on the way and have to be drained before the check.
const std::vector<std::string> kToSkins = {"GoToGorillaSelection"};
const std::vector<std::string> kToLevels = {"GoToGorillaSelection", "GoToLevelSelection"};

// Going forward asks for an interstitial and then reports an event, while the ways back are
// silent. Opening the skins still lists the model as hidden, because it appears only half a second
// later. The objective and the loading panel open on top of the levels, which therefore stay among
// the shown paths.
INSTANTIATE_TEST_SUITE_P(
    EveryOperation, MenuTransitionTest,
    testing::Values(
        TransitionCase{"GoToGorillaSelection",
                       {},
                       "GoToGorillaSelection",
                       {},
                       {"Canvas/Skins", "Canvas/SkinsFade"},
                       {"Canvas/Main", "Canvas/MenuFade", "Gorilla"},
                       {"interstitial MainMenuPlay", "event play-btn-click"},
                       "hidden"},
        TransitionCase{"GoBackMainMenu",
                       kToSkins,
                       "GoBackMainMenu",
                       {},
                       {"Canvas/Main", "Canvas/MenuFade"},
                       {"Canvas/Skins", "Canvas/SkinsFade", "Gorilla"},
                       {},
                       "MainMenu"},
        TransitionCase{"GoToLevelSelection",
                       kToSkins,
                       "GoToLevelSelection",
                       {},
                       {"Canvas/Levels", "Canvas/LevelsFade"},
                       {"Canvas/Skins", "Canvas/SkinsFade", "Gorilla"},
                       {"interstitial ItemSelectNext", "event player-0-selected"},
                       "unmoved"},
        TransitionCase{"GoBackGorillaSelection",
                       kToLevels,
                       "GoBackGorillaSelection",
                       {},
                       {"Canvas/Skins", "Canvas/SkinsFade"},
                       {"Canvas/Levels", "Canvas/LevelsFade"},
                       {},
                       "unmoved"},
        TransitionCase{"GoToSettings",
                       {},
                       "GoToSettings",
                       {},
                       {"Canvas/Settings", "Canvas/SettingsFade"},
                       {"Canvas/Main", "Canvas/MenuFade"},
                       {"interstitial SettingsBtn", "event settings-btn-click"},
                       "unmoved"},
        TransitionCase{"GoBackFromSettings",
                       {"GoToSettings"},
                       "GoBackFromSettings",
                       {},
                       {"Canvas/Main", "Canvas/MenuFade"},
                       {"Canvas/Settings", "Canvas/SettingsFade"},
                       {},
                       "unmoved"},
        TransitionCase{"SetLevelNumber",
                       kToLevels,
                       "SetLevelNumber",
                       2,
                       {"Canvas/Levels", "Canvas/Objective"},
                       {},
                       {},
                       "unmoved"},
        // "LevelNum" is 4: the level is reported counting from 1.
        TransitionCase{"GoToGamePlay",
                       kToLevels,
                       "GoToGamePlay",
                       {},
                       {"Canvas/Loading", "Canvas/Levels"},
                       {},
                       {"interstitial LvlSelectNext", "event level-5-play"},
                       "Loading"},
        TransitionCase{
            "Quit", {}, "Quit", {}, {"Canvas/Quit", "Canvas/Main"}, {}, {"event exit-btn-click"}, "unmoved"},
        TransitionCase{"QuitNo", {"Quit"}, "QuitNo", {}, {"Canvas/Main"}, {"Canvas/Quit"}, {}, "unmoved"}),
    [](const testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, SettingALevelStoresItAndStartingItAloneReportsIt) {
    LoadMenu();
    Call("GoToGorillaSelection");
    Call("GoToLevelSelection");
    Journal();
    Call("SetLevelNumber", 3);
    EXPECT_EQ(store.GetInt("LevelNum"), 3);
    // Choosing a level is silent; the request and the event belong to the start. The stored index
    // 3 is then reported as level 4.
    EXPECT_THAT(Journal(), IsEmpty());
    Call("GoToGamePlay");
    EXPECT_THAT(Journal(), ElementsAre("interstitial LvlSelectNext", "event level-4-play"));
}

TEST_F(MenuTest, StartingALevelHidesTheModelAndLoadsTheLevelSceneOneSecondLater) {
    LoadMenu();
    Call("GoToGorillaSelection");
    Call("GoToLevelSelection");
    Call("SetLevelNumber", 1);
    Call("GoToGamePlay");
    // The scale drops to zero in the call itself, a second before the scene changes, so the model
    // does not stand in front of the loading panel.
    EXPECT_EQ(Object("Gorilla").transform().localScale, engine::Vec3(0.0f));
    // The checks at 0.9 s and 1.1 s bracket the one-second delay, and the loading panel has to
    // stay up until the change.
    Run(0.9);
    EXPECT_EQ(ActiveSceneName(), "Menu");
    EXPECT_TRUE(Shown("Canvas/Loading"));
    Run(0.2);
    EXPECT_EQ(ActiveSceneName(), "Level");
}

TEST_F(MenuTest, TheLevelWaitsForTheGameClock) {
    LoadMenu();
    Call("GoToGamePlay");
    // With the time scale at 0, three seconds of running bring the scene change no nearer. Once
    // the scale is back at 1, the wait finishes within 1.1 s.
    engine.clock().timeScale = 0.0;
    Run(3.0);
    EXPECT_EQ(ActiveSceneName(), "Menu");
    engine.clock().timeScale = 1.0;
    Run(1.1);
    EXPECT_EQ(ActiveSceneName(), "Level");
}

// Each interstitial request is skipped without an ads manager; the rest goes on.
TEST_F(MenuTest, WithoutTheSdkEveryScreenStillChanges) {
    LoadMenu(/*withSdk=*/false);
    Call("GoToGorillaSelection");
    Call("GoToLevelSelection");
    Call("SetLevelNumber", 0);
    Call("GoToGamePlay");
    // Reached through four operations, three of which would ask for an interstitial, so a missing
    // manager must not cut any of them short.
    EXPECT_TRUE(Shown("Canvas/Loading"));
    Run(1.1);
    EXPECT_EQ(ActiveSceneName(), "Level");
}

// The skin screen's model appears 0.5 s after the screen opens, on whichever of the skin and
// level screens is then up; the level screen draws over it there.
struct RevealCase {
    const char* name;
    // Times count from the load, not from the previous step, and must not decrease, because the
    // test runs the difference between neighbours.
    std::vector<std::pair<double, std::string>> steps;  // at a time, an operation
    // When to look at the model, on the same scale as the steps and not before the last of them.
    double at;
    bool shown;
};

void PrintTo(const RevealCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuRevealTest : public MenuTest, public testing::WithParamInterface<RevealCase> {};

// Plays the timeline by running up to each step, performing it, and then running on to the moment
// of the check. For steps at 0.0 and 0.2 with a check at 0.52, it runs 0, 0.2 and 0.32 s.
TEST_P(MenuRevealTest, ShowsTheModelWhenDue) {
    LoadMenu();
    double now = 0.0;
    for (const auto& [time, operation] : GetParam().steps) {
        Run(time - now);
        now = time;
        // The operation is looked up by name on the script's type and called on the menu directly.
        // A misspelt name in a row gives no binding, and the assertion ends the test before it is
        // used. The 0 fills the argument, which the listed operations do not need.
        const engine::OperationBinding* binding = MenuScript::StaticType().FindOperation(operation);
        ASSERT_NE(binding, nullptr);
        binding->call(*menu, 0);
    }
    Run(GetParam().at - now);
    EXPECT_EQ(Shown("Gorilla"), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Timelines, MenuRevealTest,
    testing::Values(
        RevealCase{"NotBeforeHalfASecond", {{0.0, "GoToGorillaSelection"}}, 0.45, false},
        RevealCase{"AtHalfASecond", {{0.0, "GoToGorillaSelection"}}, 0.52, true},
        RevealCase{"OverTheLevelsWhenPlayIsPressedAtOnce",
                   {{0.0, "GoToGorillaSelection"}, {0.2, "GoToLevelSelection"}},
                   0.52,
                   true},
        RevealCase{
            "AgainWhenComingBackFromTheLevels",
            {{0.0, "GoToGorillaSelection"}, {1.0, "GoToLevelSelection"}, {2.0, "GoBackGorillaSelection"}},
            2.52,
            true},
        RevealCase{"NotWhileTheLevelsAreUpAfterTheReveal",
                   {{0.0, "GoToGorillaSelection"}, {1.0, "GoToLevelSelection"}},
                   3.0,
                   false},
        // Back on the main screen before the reveal, the model would stand in front
        // of the main screen's buttons: that reveal is dropped.
        RevealCase{
            "NotOverTheMainScreen", {{0.0, "GoToGorillaSelection"}, {0.2, "GoBackMainMenu"}}, 1.0, false},
        RevealCase{"WhenTheSkinsAreOpenedAgainInTime",
                   {{0.0, "GoToGorillaSelection"}, {0.2, "GoBackMainMenu"}, {0.3, "GoToGorillaSelection"}},
                   0.9,
                   true}),
    [](const testing::TestParamInfo<RevealCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, TheModelStaysScaledToNothingOnceALevelStarts) {
    LoadMenu();
    Call("GoToGorillaSelection");
    Call("GoToLevelSelection");
    Call("GoToGamePlay");
    // Late enough for the pending reveal at 0.5 s and early enough that the level scene has not
    // replaced the menu at 1 s.
    Run(0.6);
    // The reveal still activates the model, so hiding it by its active flag would not last; the
    // zero scale is what keeps it out of sight.
    EXPECT_TRUE(Shown("Gorilla"));
    EXPECT_EQ(Object("Gorilla").transform().localScale, engine::Vec3(0.0f));
}

// Camera mode (1) puts the panels behind the 3D model; overlay mode (0) draws them over it.
struct CanvasCase {
    const char* name;
    // Called in order from the main screen. The entry "video watched" is no operation of the menu:
    // the test turns it into a finished video.
    std::vector<std::string> operations;
    int mode;
};

void PrintTo(const CanvasCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuCanvasTest : public MenuTest, public testing::WithParamInterface<CanvasCase> {};

TEST_P(MenuCanvasTest, FollowsTheScreensOnShow) {
    LoadMenu();
    for (const std::string& operation : GetParam().operations) {
        // The reward comes from the ads side, not from a button, so this step cannot go through
        // Call.
        if (operation == "video watched") {
            FinishVideo();
        } else {
            Call(operation);
        }
    }
    EXPECT_EQ(CanvasMode(), GetParam().mode);
}

// The purchase rows press "Right" first, because skin 0 needs no buying. The store holds no coins,
// so confirming leads to the offer of a video, whose reward opens the coin notice. Panels that
// must cover the model expect 0; closing the notice or the quit dialog goes back to 1. Loading
// expects 1 although the levels under it are still shown.
INSTANTIATE_TEST_SUITE_P(
    Screens, MenuCanvasTest,
    testing::Values(
        CanvasCase{"Main", {}, 1}, CanvasCase{"Settings", {"GoToSettings"}, 0},
        CanvasCase{"QuitDialog", {"Quit"}, 0}, CanvasCase{"QuitDialogClosed", {"Quit", "QuitNo"}, 1},
        CanvasCase{"Skins", {"GoToGorillaSelection"}, 1},
        CanvasCase{"PurchaseConfirmation", {"GoToGorillaSelection", "Right", "BuyButtonWork"}, 0},
        CanvasCase{"NotEnoughCoins", {"GoToGorillaSelection", "Right", "BuyButtonWork", "GetItNowWork"}, 0},
        CanvasCase{"CoinNotice",
                   {"GoToGorillaSelection", "Right", "BuyButtonWork", "GetItNowWork", "SorryWatchVideo",
                    "video watched"},
                   0},
        CanvasCase{"CoinNoticeGone",
                   {"GoToGorillaSelection", "Right", "BuyButtonWork", "GetItNowWork", "SorryWatchVideo",
                    "video watched", "AwardFalse"},
                   1},
        CanvasCase{"Levels", {"GoToGorillaSelection", "GoToLevelSelection"}, 0},
        CanvasCase{"Loading", {"GoToGorillaSelection", "GoToLevelSelection", "GoToGamePlay"}, 1}),
    [](const testing::TestParamInfo<CanvasCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, RewardNoticesPutTheCanvasOverTheModel) {
    LoadMenu();
    Call("GoToGorillaSelection");
    Object("Canvas/RewardCoin").SetActive(true);
    // The notice was switched on directly instead of through an operation, so a frame has to run
    // before the menu can react to it.
    engine.Step(kFrame);
    EXPECT_EQ(CanvasMode(), 0);
    // Closing the coin notice brings the mode back to 1, so the 0 expected next can come only from
    // the level notice.
    Call("AwardFalse");
    EXPECT_EQ(CanvasMode(), 1);
    Object("Canvas/RewardLevel").SetActive(true);
    engine.Step(kFrame);
    EXPECT_EQ(CanvasMode(), 0);
}

TEST_F(MenuTest, TheFirstFrameRunsTheClockPlacesTheIconAndOpensOnTheMainScreen) {
    // Starts from a stopped clock, as a paused game would leave it. If the first frame did not set
    // it running, the delay before a level, which follows the game clock, would not end.
    engine.clock().timeScale = 0.0;
    LoadMenu();
    EXPECT_EQ(engine.clock().timeScale, 1.0);
    EXPECT_EQ(IconPlacement(), "MainMenu");
    EXPECT_TRUE(Shown("Canvas/Main"));
    EXPECT_FALSE(Shown("Canvas/Skins"));
    EXPECT_FALSE(Shown("Canvas/Levels"));
}

// The way back from a level: "Next" goes straight on to the level selection, asking and
// reporting as the two screens it passes through would; "Home", "" and no text open the menu.
struct ReturnCase {
    const char* name;
    // No text and an empty text are different values here, and both must open the main screen.
    std::optional<std::string> dummyString;
    bool toLevels;
};

void PrintTo(const ReturnCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuReturnTest : public MenuTest, public testing::WithParamInterface<ReturnCase> {};

TEST_P(MenuReturnTest, OpensWhereTheLevelWasLeft) {
    // Has to be set before the load, since the menu acts on it in its first frame.
    GameStat::DummyString = GetParam().dummyString;
    LoadMenu();
    // The level screen and the main screen exclude each other, so one flag gives both
    // expectations. The skin screen must be closed in every row, even for "Next", which passes
    // through it.
    EXPECT_EQ(Shown("Canvas/Levels"), GetParam().toLevels);
    EXPECT_EQ(Shown("Canvas/LevelsFade"), GetParam().toLevels);
    EXPECT_EQ(Shown("Canvas/Main"), !GetParam().toLevels);
    EXPECT_FALSE(Shown("Canvas/Skins"));
}

INSTANTIATE_TEST_SUITE_P(Exits, MenuReturnTest,
                         testing::Values(ReturnCase{"Next", "Next", true}, ReturnCase{"Home", "Home", false},
                                         ReturnCase{"Empty", "", false},
                                         ReturnCase{"NoText", std::nullopt, false}),
                         [](const testing::TestParamInfo<ReturnCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MenuTest, NextAsksForBothInterstitialsAndReportsBothEventsOnTheFirstFrame) {
    GameStat::DummyString = "Next";
    LoadMenu();
    // The journal is not drained after the load, because the load itself is what is tested.
    // Nothing was stored, so the skin reported is number 0.
    EXPECT_THAT(Journal(), ElementsAre("interstitial MainMenuPlay", "event play-btn-click",
                                       "interstitial ItemSelectNext", "event player-0-selected"));
    // Opening the skins hides the icon and going on to the levels does not move it, so it ends up
    // hidden here too.
    EXPECT_EQ(IconPlacement(), "hidden");
}

// Passing through the skin screen stores the skin on show; the menu opens on the skin the player
// wore in the level, so the choice they made before the level stays.
struct NextSkinCase {
    const char* name;
    int32_t worn;
    // Written to the store just for skins 1 to 3; in the other rows it has no effect.
    int32_t ownedKey;  // "Gorilla<worn>" as stored
    // The number expected after the load, both in the store and in the menu. It differs from the
    // worn one where that skin may not be used.
    int32_t stored;
};

void PrintTo(const NextSkinCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuNextSkinTest : public MenuTest, public testing::WithParamInterface<NextSkinCase> {};

TEST_P(MenuNextSkinTest, KeepsTheSkinWornInTheLevel) {
    const NextSkinCase& c = GetParam();
    store.SetInt("SelectedGorilla", c.worn);
    // Skin 0 needs no ownership key, and numbers outside 1 to 3 have no skin to own, so no key is
    // written for them.
    if (c.worn > 0 && c.worn < 4) store.SetInt("Gorilla" + std::to_string(c.worn), c.ownedKey);
    GameStat::DummyString = "Next";
    LoadMenu();
    EXPECT_EQ(store.GetInt("SelectedGorilla"), c.stored);
    // The menu's own number must agree with the saved one, or the skin screen would show a
    // different skin from the one the next level uses.
    EXPECT_EQ(menu->GorillaNum, c.stored);
}

// An owned skin 2 stays 2. The same skin with its key at 0 falls back to 0, and so do 7 and -1,
// which are outside the range; the fallback also replaces the stored number.
INSTANTIATE_TEST_SUITE_P(
    Skins, MenuNextSkinTest,
    testing::Values(NextSkinCase{"SkinZero", 0, 0, 0}, NextSkinCase{"OwnedSkinTwo", 2, 1, 2},
                    NextSkinCase{"OwnedSkinThree", 3, 1, 3},
                    // Only skins the skin screen offers and the player owns are worn.
                    NextSkinCase{"UnownedSkin", 2, 0, 0}, NextSkinCase{"PastTheSkins", 7, 1, 0},
                    NextSkinCase{"Negative", -1, 1, 0}),
    [](const testing::TestParamInfo<NextSkinCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, NextShowsTheWornSkinOnTheModelAndBars) {
    store.SetInt("SelectedGorilla", 2);
    store.SetInt("Gorilla2", 1);
    GameStat::DummyString = "Next";
    LoadMenu();
    // The body and the collar are separate renderers, and both must get the worn skin's material.
    for (const char* part : {"Gorilla/Hero/Body", "Gorilla/Hero/Collar"})
        EXPECT_EQ(Object(part).GetComponent<render::SkinnedMeshRenderer>()->material(), skins[2]) << part;
    EXPECT_FLOAT_EQ(Object("Canvas/Skins/Power").GetComponent<ui::Image>()->fillAmount, 0.8f);
    EXPECT_FLOAT_EQ(Object("Canvas/Skins/Health").GetComponent<ui::Image>()->fillAmount, 0.6f);
    // "Next" ends on the level screen with the model hidden, so the test steps back to the skins
    // and waits out the half second to see it. The play button there confirms that skin 2 counts
    // as owned.
    Call("GoBackGorillaSelection");
    Run(0.6);
    EXPECT_TRUE(Shown("Gorilla"));
    EXPECT_TRUE(Shown("Canvas/Skins/Play"));
}

}  // namespace
