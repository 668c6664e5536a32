// The level's controller and enemy counter in a small level scene of their own (panels, touch
// controls, texts, the hero's skinned parts and the promotional icon, none of them drawn), between
// an empty first scene and an empty menu scene, with the SDK's shared components of the menu's
// tests taking and journalling every call.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestFixture.h"
#include "game/flow/EnemyCounter.h"
#include "game/flow/GameStat.h"
#include "game/flow/SavedProgress.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The controller comes before the counter on "Scripts", so it starts first: the count it shows
// must not depend on that order.
constexpr const char* kLevelScene = R"({"objects": [
  {"name": "Canvas", "children": [
    {"name": "Fail", "active": false}, {"name": "Complete", "active": false},
    {"name": "Pause", "active": false}, {"name": "Fade", "active": false},
    {"name": "Stick"}, {"name": "Fire"}, {"name": "Run"}, {"name": "Pad"},
    {"name": "Coins", "components": [{"type": "Text"}]},
    {"name": "Killed", "components": [{"type": "Text"}]},
    {"name": "Remaining", "components": [{"type": "Text"}]},
    {"name": "Icon", "components": [{"type": "Image"}]},
    {"name": "Cross"}]},
  {"name": "Hero", "children": [
    {"name": "Body", "components": [{"type": "SkinnedMeshRenderer"}]},
    {"name": "Tail", "components": [{"type": "SkinnedMeshRenderer"}]}]},
  {"name": "Scripts", "components": [
    {"type": "GameStat", "fields": {
      "FailPanel": "Canvas/Fail", "CompletePanel": "Canvas/Complete", "PausePanel": "Canvas/Pause",
      "MoveJoyStick": "Canvas/Stick", "FireButton": "Canvas/Fire", "RunButton": "Canvas/Run",
      "LockTrackpad": "Canvas/Pad", "FadeImage": "Canvas/Fade",
      "GorillaMat": ["Hero/Body", "Hero/Tail"], "Score": "Canvas/Coins", "Killed": "Canvas/Killed",
      "URLs": ["https://apps.test/zero", "https://apps.test/one", "https://apps.test/two"],
      "IconButtonImage": "Canvas/Icon", "CrossImage": "Canvas/Cross"}},
    {"type": "EnemyCounter", "fields": {"NumberOfEnemies": [12, 4, 0, 7], "RemainingEnemies": "Canvas/Remaining"}}]}]})";

// Tests load a level with LoadLevel, act through CallLevel or SetCount, which both step one frame,
// and let time pass with Run. The two component pointers belong to the level LoadLevel built last,
// so once an operation has left that level they must not be used until the next load.
class LevelFlowTest : public menutest::MenuTest {
  protected:
    // The level scene at `level`, with levels up to `unlocked` open, after its first frame.
    void LoadLevel(int level, int unlocked = 0, int skin = 0, bool withSdk = true) {
        // Progress is written before the scene loads because the level reads its number and skin
        // as it starts; set later, it would start as another level.
        SavedProgress::Set(SavedProgress::kLevelNum, level);
        SavedProgress::Set(SavedProgress::kUnlockedLevels, unlocked);
        SavedProgress::Set(SavedProgress::kSelectedGorilla, skin);
        if (withSdk) MakeSdk();
        std::vector<std::string> problems;
        auto scene = engine::SceneData::FromText(kLevelScene, "Level.json", problems);
        ASSERT_TRUE(scene.has_value()) << testing::PrintToString(problems);
        engine.SetBuildList({{"Splash", [](engine::Engine&) {}},
                             {"Menu", [](engine::Engine&) {}},
                             {"Level", [this, data = *scene](engine::Engine& e) {
                                  std::vector<std::string> found;
                                  data.Instantiate(e, engine::SceneContext{registry, {}}, found);
                                  EXPECT_THAT(found, IsEmpty());
                                  // The JSON has no materials, so they are handed over before the
                                  // first frame, in which the hero is dressed.
                                  if (auto* built = e.FindObjectOfType<GameStat>(true)) built->Mats = skins;
                              }}});
        engine.clock().timeScale = 0.0;  // as a result panel leaves it
        engine.LoadScene(2);
        engine.Step(kFrame);
        level_ = engine.FindObjectOfType<GameStat>();
        counter_ = engine.FindObjectOfType<EnemyCounter>();
        ASSERT_NE(level_, nullptr);
        ASSERT_NE(counter_, nullptr);
        // Kept from the load itself, so that a test can check what the level's start reported.
        loadErrors_ = logSink.Texts(services::LogLevel::Error);
        // Reading the journal also empties it. Whatever the start recorded is dropped here, and
        // tests see only the calls made after the first frame.
        Journal();
    }

    void CallLevel(std::string_view operation) {
        // Operations are found by name on the type, so a misspelt or unregistered one fails here
        // instead of doing nothing.
        const engine::OperationBinding* binding = GameStat::StaticType().FindOperation(operation);
        ASSERT_NE(binding, nullptr) << operation;
        binding->call(*level_, 0);
        // The frame lets the operation take effect, including a scene change it asked for.
        engine.Step(kFrame);
    }

    // The last enemy dies: the count reaches `count` directly, as an enemy's death lowers it.
    void SetCount(int count) {
        // Sets the count outright, so a test can also skip values, as in going from 4 to -1.
        counter_->TotalEnemies = count;
        engine.Step(kFrame);
    }

    std::string Text(const std::string& path) const { return Object(path).GetComponent<ui::Text>()->text; }
    // True if even one control shows. Expecting false therefore proves that all four are hidden,
    // while expecting true proves only that one is left.
    bool ControlsShown() const {
        return Shown("Canvas/Stick") || Shown("Canvas/Fire") || Shown("Canvas/Run") || Shown("Canvas/Pad");
    }
    int32_t Stored(std::string_view key) const { return SavedProgress::Get(key); }

    GameStat* level_ = nullptr;
    EnemyCounter* counter_ = nullptr;
    std::vector<std::string> loadErrors_;
};

TEST_F(LevelFlowTest, TheLevelStartsDressedCountedAndRunning) {
    // These statics outlive a scene. They are given values a finished level could leave, so the
    // checks below prove that the start resets them.
    GameStat::crosshair = 1;
    GameStat::DummyString = "Home";
    LoadLevel(0, 0, 2);
    EXPECT_EQ(Text("Canvas/Killed"), "12") << "the count shows though the controller starts first";
    EXPECT_EQ(Text("Canvas/Remaining"), "12");
    EXPECT_EQ(GameStat::crosshair, 0);
    EXPECT_EQ(GameStat::DummyString, "");
    EXPECT_EQ(engine.clock().timeScale, 1.0);
    EXPECT_TRUE(Shown("Canvas/Fade"));
    for (const char* part : {"Hero/Body", "Hero/Tail"})
        EXPECT_EQ(Object(part).GetComponent<render::SkinnedMeshRenderer>()->material(), skins[2]) << part;
}

// A store edited by hand can hold a skin there is no material for: the model stays as authored.
TEST_F(LevelFlowTest, ASkinWithoutAMaterialLeavesTheModelAsAuthored) {
    // One value below the list of materials and one above it.
    for (int skin : {-1, 4}) {
        SCOPED_TRACE(skin);
        LoadLevel(0, 0, skin);
        EXPECT_EQ(Object("Hero/Body").GetComponent<render::SkinnedMeshRenderer>()->material(), nullptr);
        // The count still shows, so the unusable skin did not cut the rest of the start short.
        EXPECT_EQ(Text("Canvas/Killed"), "12");
    }
}

// The reward is the level's enemy count times 250; the next level opens only from the highest
// open one; the event counts levels from 1.
TEST_F(LevelFlowTest, AWinPaysUnlocksAndReports) {
    // With the counts 12, 4, 0 and 7, the rewards are 12 * 250 = 3000, 4 * 250 = 1000 and 7 * 250
    // = 1750. Levels 0 and 3 are the highest open ones and raise the unlocked number by one; level
    // 1 with 3 unlocked leaves it at 3.
    const struct {
        int level, unlocked, reward, unlockedAfter;
        const char* event;
    } cases[] = {
        {0, 0, 3000, 1, "level-1-complete"},
        {1, 3, 1000, 3, "level-2-complete"},
        {3, 3, 1750, 4, "level-4-complete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // A balance other than zero shows that the reward is added and does not replace the score.
        SavedProgress::Set(SavedProgress::kScore, 500);
        LoadLevel(c.level, c.unlocked);
        // Two seconds of play first, so the checks at 2.9 s and 3.1 s show that the wait runs from
        // the last enemy's death and not from the level's start.
        Run(2.0);
        SetCount(0);
        EXPECT_FALSE(ControlsShown()) << "the controls go as the last enemy dies";
        Run(2.9);
        EXPECT_FALSE(Shown("Canvas/Complete"));
        // Nothing is paid during the wait; the coins arrive together with the panel.
        EXPECT_EQ(Stored(SavedProgress::kScore), 500);
        Run(0.2);
        EXPECT_TRUE(Shown("Canvas/Complete"));
        EXPECT_FALSE(Shown("Canvas/Fail"));
        EXPECT_EQ(Text("Canvas/Coins"), std::to_string(c.reward));
        EXPECT_EQ(Stored(SavedProgress::kScore), 500 + c.reward);
        EXPECT_EQ(Stored(SavedProgress::kUnlockedLevels), c.unlockedAfter);
        EXPECT_EQ(GameStat::crosshair, 1);
        EXPECT_EQ(engine.clock().timeScale, 0.0);
        EXPECT_EQ(IconPlacement(), "hidden");
        EXPECT_THAT(Journal(), ElementsAre("interstitial GamePlayComplete", std::string("event ") + c.event));
    }
}

TEST_F(LevelFlowTest, TheWinFiresOnce) {
    LoadLevel(0);
    SetCount(0);
    Run(3.1);
    ASSERT_TRUE(Shown("Canvas/Complete"));
    Journal();
    engine.clock().timeScale = 1.0;  // whatever runs the clock again, nothing is paid twice
    // The count is still zero, and eight seconds would be enough for two more waits of three.
    Run(8.0);
    EXPECT_EQ(Stored(SavedProgress::kScore), 3000);
    EXPECT_EQ(Stored(SavedProgress::kUnlockedLevels), 1);
    EXPECT_THAT(Journal(), IsEmpty());
}

TEST_F(LevelFlowTest, ALevelOfNoEnemiesIsWonThreeSecondsAfterItsFirstFrame) {
    // Level 2 has a listed count of 0, so it is won without any death. Its reward is 0 * 250 = 0,
    // but it still opens level 3.
    LoadLevel(2, 2);
    Run(2.9);
    EXPECT_FALSE(Shown("Canvas/Complete"));
    Run(0.2);
    EXPECT_TRUE(Shown("Canvas/Complete"));
    EXPECT_EQ(Text("Canvas/Coins"), "0");
    EXPECT_EQ(Stored(SavedProgress::kUnlockedLevels), 3);
}

TEST_F(LevelFlowTest, ACountThatJumpsBelowZeroNeverWins) {
    LoadLevel(1);
    // The count goes from 4 to -1 without a frame at zero. Six seconds is twice the wait, so a win
    // would have shown by then.
    SetCount(-1);
    Run(6.0);
    EXPECT_FALSE(Shown("Canvas/Complete"));
    EXPECT_TRUE(ControlsShown());
    EXPECT_EQ(Text("Canvas/Remaining"), "-1");
}

TEST_F(LevelFlowTest, ALevelWithoutAnEnemyCountIsReportedAndNotWon) {
    // The list has four entries, so index 9 lies past its end. That is an error and not a count of
    // zero, which would win the level as level 2 does.
    LoadLevel(9, 9);
    EXPECT_THAT(loadErrors_, testing::ElementsAre(testing::HasSubstr("no enemy count for level 9")));
    Run(6.0);
    EXPECT_FALSE(Shown("Canvas/Complete"));
    EXPECT_EQ(Stored(SavedProgress::kScore), 0);
}

TEST_F(LevelFlowTest, ADeathOpensTheFailurePanelAndPaysNothing) {
    LoadLevel(3, 3);
    CallLevel("FailFun");
    EXPECT_FALSE(ControlsShown());
    Run(2.9);
    EXPECT_FALSE(Shown("Canvas/Fail"));
    Run(0.2);
    EXPECT_TRUE(Shown("Canvas/Fail"));
    EXPECT_EQ(GameStat::crosshair, 1);
    EXPECT_EQ(engine.clock().timeScale, 0.0);
    EXPECT_EQ(IconPlacement(), "hidden");
    EXPECT_EQ(Stored(SavedProgress::kScore), 0);
    // Level 3 is the highest open level, so a win would have raised this to 4.
    EXPECT_EQ(Stored(SavedProgress::kUnlockedLevels), 3);
    EXPECT_THAT(Journal(), ElementsAre("interstitial GamePlayFail", "event level-4-failed"));
}

// The first result stands: a death in the last enemy's three seconds, or the last enemy falling
// in the hero's, opens no second panel over it, reports nothing and changes no reward, even when
// something runs the clock again behind the panel.
TEST_F(LevelFlowTest, TheFirstResultStands) {
    const struct {
        const char* first;
        const char* panel;
        int32_t coins, unlocked;
        std::vector<std::string> journal;
    } cases[] = {
        {"win", "Canvas/Complete", 3000, 1, {"interstitial GamePlayComplete", "event level-1-complete"}},
        {"death", "Canvas/Fail", 0, 0, {"interstitial GamePlayFail", "event level-1-failed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // The score carries over from the case before, and LoadLevel resets the other stored
        // values but not this one.
        SavedProgress::Set(SavedProgress::kScore, 0);
        LoadLevel(0);
        const bool winFirst = std::string(c.first) == "win";
        if (winFirst)
            SetCount(0);
        else
            CallLevel("FailFun");
        // Halfway through the first result's wait the other one arrives. After 1.6 s more the
        // first is at 3.1 s and has its panel, while the second would still need 1.4 s.
        Run(1.5);
        if (winFirst)
            CallLevel("FailFun");
        else
            SetCount(0);
        Run(1.6);
        EXPECT_TRUE(Shown(c.panel));
        engine.clock().timeScale = 1.0;
        // Long enough for the second result's wait to run out, had it been started.
        Run(5.0);
        // Two bools that differ mean that exactly one of the panels is up.
        EXPECT_NE(Shown("Canvas/Complete"), Shown("Canvas/Fail"));
        EXPECT_EQ(Stored(SavedProgress::kScore), c.coins);
        EXPECT_EQ(Stored(SavedProgress::kUnlockedLevels), c.unlocked);
        EXPECT_THAT(Journal(), testing::ElementsAreArray(c.journal));
    }
}

TEST_F(LevelFlowTest, APauseDuringTheWaitDelaysTheResult) {
    LoadLevel(0);
    SetCount(0);
    Run(1.0);
    CallLevel("Pause");
    EXPECT_TRUE(Shown("Canvas/Pause"));
    EXPECT_EQ(GameStat::crosshair, 1);
    EXPECT_EQ(engine.clock().timeScale, 0.0);
    EXPECT_EQ(IconPlacement(), "hidden");
    // Longer than the whole wait, so a wait that ignored the stopped clock would end here.
    Run(5.0);
    EXPECT_FALSE(Shown("Canvas/Complete"));
    CallLevel("Resume");
    EXPECT_FALSE(Shown("Canvas/Pause"));
    EXPECT_EQ(GameStat::crosshair, 0);
    EXPECT_EQ(engine.clock().timeScale, 1.0);
    EXPECT_EQ(IconPlacement(), "GamePlay");
    // Only game time counts: 1.0 s before the pause and 1.8 s after it make 2.8 s, short of three.
    // The next 0.3 s brings it to 3.1 s.
    Run(1.8);
    EXPECT_FALSE(Shown("Canvas/Complete"));
    Run(0.3);
    EXPECT_TRUE(Shown("Canvas/Complete"));
    EXPECT_THAT(Journal(), ElementsAre("interstitial PauseBtn", "interstitial GamePlayComplete",
                                       "event level-1-complete"));
}

// Next and Home lead to the menu, which reads the handshake; Restart plays the level again. None
// of them starts the clock: the next scene does.
TEST_F(LevelFlowTest, LeavingTheLevel) {
    const struct {
        const char* operation;
        const char* scene;
        // Restart expects an empty string because the reloaded level clears the handshake as it
        // starts.
        std::optional<std::string> handshake;
        std::vector<std::string> journal;
    } cases[] = {
        {"Next", "Menu", "Next", {}},
        {"Home", "Menu", "Home", {"interstitial HomeBtn"}},
        {"Restart", "Level", "", {"interstitial RetryBtn"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        LoadLevel(0);
        // Leaves from a stopped clock, as from a panel, so the scene change must not depend on
        // game time. The pause's own journal entry is dropped before the operation is called.
        CallLevel("Pause");
        Journal();
        CallLevel(c.operation);
        EXPECT_EQ(ActiveSceneName(), c.scene);
        EXPECT_EQ(GameStat::DummyString, c.handshake);
        EXPECT_THAT(Journal(), testing::ElementsAreArray(c.journal));
    }
}

TEST_F(LevelFlowTest, WithoutTheSdkTheLevelStillEnds) {
    LoadLevel(0, 0, 0, false);
    SetCount(0);
    Run(3.1);
    EXPECT_TRUE(Shown("Canvas/Complete"));
    EXPECT_EQ(Stored(SavedProgress::kScore), 3000);
    // With the SDK this operation shows an interstitial first; without it the menu must still be
    // reached.
    CallLevel("Home");
    EXPECT_EQ(ActiveSceneName(), "Menu");
}

TEST_F(LevelFlowTest, RateUsOpensTheStorePageAndReports) {
    LoadLevel(0);
    CallLevel("RateUs");
    EXPECT_THAT(urlOpener.Opened(), ElementsAre("https://store.test/pounce"));
    EXPECT_THAT(Journal(), ElementsAre("event rateus-in-game"));
}

TEST_F(LevelFlowTest, ThePromotionalIconRotatesItsLinks) {
    LoadLevel(0);
    EXPECT_EQ(level_->URLToOpen, "https://apps.test/zero") << "nothing in the controller starts the cycle";
    CallLevel("ChangeIcon");
    // ChangeIcon moves from the first link to the second at once, then one further every three
    // seconds, wrapping after the third. The loop checks before it waits, so its last Run moves on
    // once more, to the third link.
    const char* expected[] = {"https://apps.test/one", "https://apps.test/two", "https://apps.test/zero",
                              "https://apps.test/one"};
    for (const char* url : expected) {
        EXPECT_EQ(level_->URLToOpen, url);
        Run(3.0);
    }
    // Half a second past the change at 12 s and well before the one at 15 s, so the link being
    // opened is not in doubt.
    Run(0.5);
    CallLevel("OpenURLOfIcon");
    EXPECT_THAT(urlOpener.Opened(), ElementsAre("https://apps.test/two"));
}

// Fewer links than icons: the icon without one opens nothing rather than reading past the list.
TEST_F(LevelFlowTest, AnIconWithoutALinkOpensNothing) {
    LoadLevel(0);
    // Shortened after the start, so the step to index 1 finds no entry and the link becomes empty.
    level_->URLs = {"https://apps.test/zero"};
    CallLevel("ChangeIcon");
    EXPECT_EQ(level_->URLToOpen, "");
    CallLevel("OpenURLOfIcon");
    EXPECT_THAT(urlOpener.Opened(), IsEmpty());
}

TEST_F(LevelFlowTest, AClosedIconStaysAwayTenSecondsOfGameTime) {
    LoadLevel(0);
    CallLevel("CrossIcon");
    EXPECT_FALSE(Shown("Canvas/Icon"));
    EXPECT_FALSE(Shown("Canvas/Cross"));
    Run(4.0);
    CallLevel("Pause");
    // Twice the ten seconds, so a timer that ran on while paused would have brought the icon back.
    Run(20.0);
    EXPECT_FALSE(Shown("Canvas/Icon")) << "paused, the ten seconds do not run";
    CallLevel("Resume");
    // 4.0 s before the pause and 5.8 s after it make 9.8 s of game time; the next 0.3 s passes
    // ten.
    Run(5.8);
    EXPECT_FALSE(Shown("Canvas/Icon"));
    Run(0.3);
    EXPECT_TRUE(Shown("Canvas/Icon"));
    EXPECT_TRUE(Shown("Canvas/Cross"));
}

}  // namespace
