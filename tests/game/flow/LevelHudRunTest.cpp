// The level's HUD in the game itself, headless: its pause button and panels, its map buttons and
// its heal offer, pressed as a player would. The runs take the HUD from the shipped level scene
// and play it in a level of their own whose controller is wired to the HUD's paths, so they test
// the HUD whatever the rest of the level holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Json.h"
#include "support/Files.h"
#include "support/HeadlessRun.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ExpectInOrder;

const std::string kHud = "GamePlayObjects/HUD";

std::optional<services::JsonValue> Child(const services::JsonValue& list, const std::string& name) {
    for (const services::JsonValue& entry : list.Items()) {
        const auto named = entry.Find("name");
        if (named && named->Text() == name) return entry;
    }
    return std::nullopt;
}

// The HUD object of the shipped level scene, as JSON text.
std::string ShippedHud() {
    const auto scene = services::JsonValue::Parse(
        testing_support::ReadFile(fs::path(POUNCE_CONTENT_DIR) / "scenes" / "Level.json"));
    if (!scene) return {};
    const auto gameplay = Child(*scene->Find("objects"), "GamePlayObjects");
    if (!gameplay) return {};
    const auto hud = Child(*gameplay->Find("children"), "HUD");
    return hud ? hud->Dump() : std::string();
}

// The level controller with what the HUD shows wired in, a hero with `health` and the HUD,
// shown from the start.
std::string LevelWithHud(const std::string& hud, int health) {
    const auto at = [](const std::string& path) { return "\"" + kHud + "/" + path + "\""; };
    return R"({"objects": [{"name": "GamePlayObjects", "children": [
  {"name": "Scripts", "components": [
    {"type": "GameStat", "fields": {"FailPanel": )" +
           at("FailPanel") + R"(, "CompletePanel": )" + at("CompletePanel") + R"(, "PausePanel": )" +
           at("PausePanel") + R"(, "MoveJoyStick": )" + at("Controls/MoveJoyStick") + R"(, "FireButton": )" +
           at("Controls/FireButton") + R"(, "RunButton": )" + at("Controls/RunButton") +
           R"(, "LockTrackpad": )" + at("Controls/LockTrackpad") + R"(, "FadeImage": )" + at("FadeImage") +
           R"(, "Score": )" + at("CompletePanel/Score") + R"(, "Killed": )" + at("CompletePanel/Killed") +
           R"(, "IconButtonImage": )" + at("PromoIcon") + R"(, "CrossImage": )" + at("PromoCross") + R"(}},
    {"type": "EnemyCounter", "fields": {"NumberOfEnemies": [3, 4, 5, 6, 7, 8, 9, 10], "RemainingEnemies": )" +
           at("Remaining/Count") + R"(}},
    {"type": "HealthIncreament", "fields": {"GorillaPlayer": "GamePlayObjects/Player", "RewardedPanel": )" +
           at("RewardedPanel") + R"(}}]},
  {"name": "Player", "tag": "Player", "components": [
    {"type": "MyPlayerHealth", "fields": {"Health": )" +
           std::to_string(health) + R"(, "HealthBar": )" + at("HealthBar/Fill") +
           R"(, "StatScr": "GamePlayObjects/Scripts"}}]},
  )" + hud +
           R"(]}]}
)";
}

// The run ended well and every action found what it named.
void ExpectEveryActionReached(const testing_support::ProcessResult& result) {
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("script line"), std::string::npos) << result.err;
}

class LevelHudRunTest : public testing::Test {
  protected:
    // A content folder of the shipped parts whose level scene (build index 2, after the splash
    // and the menu) is the HUD's level, its hero at `health`.
    void MakeContent(int health) {
        const std::string hud = ShippedHud();
        ASSERT_FALSE(hud.empty()) << "no GamePlayObjects/HUD in the shipped level scene";
        const fs::path shipped(POUNCE_CONTENT_DIR);
        fs::create_directories(content() / "scenes");
        for (const auto& part : fs::directory_iterator(shipped)) {
            if (part.path().filename() != "scenes")
                fs::create_symlink(part.path(), content() / part.path().filename());
        }
        for (const char* scene : {"Splash.json", "Menu.json"})
            fs::create_symlink(shipped / "scenes" / scene, content() / "scenes" / scene);
        testing_support::WriteFile(content() / "scenes" / "BuildList.json",
                                   R"({ "scenes": ["Splash", "Menu", "Level"] })");
        testing_support::WriteFile(content() / "scenes" / "Level.json", LevelWithHud(hud, health));
    }

    testing_support::ProcessResult Run(const std::string& seconds, const std::string& script) {
        testing_support::WriteFile(dir.File("run.script"), script);
        const testing_support::HeadlessRun run{
            .seconds = seconds, .storePath = dir.File("progress.db"), .scriptPath = dir.File("run.script")};
        auto argv = run.Argv();
        argv.insert(argv.begin() + 1, {"--content", content().string()});
        return testing_support::RunProcess(argv);
    }

    fs::path content() const { return dir.Path() / "content"; }

    testing_support::TempDir dir;
};

// The menu loads the level (build index 2) from its loading screen's timer; a run calls that
// timer's operation straight away.
constexpr const char* kIntoLevel = "call Menu MenuScript OnLoading\n";

TEST_F(LevelHudRunTest, PauseHoldsTheClockUntilResumeAndTheMapButtonsSwitchTheMap) {
    MakeContent(100);
    const auto result = Run("16", std::string("6.5 ") + kIntoLevel + R"(
6.7   print GamePlayObjects/HUD/FadeImage
6.7   print GamePlayObjects/HUD/Remaining/Count Text text
6.7   press GamePlayObjects/HUD/PauseButton
6.8   print GamePlayObjects/HUD/PausePanel
# The level's fade takes a second and a half of game time: paused, it is still up 3 s later.
9.8   print GamePlayObjects/HUD/FadeImage
9.8   press GamePlayObjects/HUD/PausePanel/Resume
9.9   print GamePlayObjects/HUD/PausePanel
11.8  print GamePlayObjects/HUD/FadeImage
12    press GamePlayObjects/HUD/MapButtons/ZoomIn
12.1  print GamePlayObjects/HUD/MiniMap MiniMap expanded
12.1  print GamePlayObjects/HUD/MiniMap RectTransform sizeDelta
12.1  print GamePlayObjects/HUD/MapButtons/ZoomIn
12.1  print GamePlayObjects/HUD/MapButtons/ZoomOut
12.5  press GamePlayObjects/HUD/MapButtons/ZoomOut
12.6  print GamePlayObjects/HUD/MiniMap MiniMap expanded
12.6  print GamePlayObjects/HUD/MiniMap RectTransform sizeDelta
12.6  print GamePlayObjects/HUD/MapButtons/ZoomIn
12.6  print GamePlayObjects/HUD/MapButtons/ZoomOut
13    press GamePlayObjects/HUD/PromoCross
13.1  print GamePlayObjects/HUD/PromoIcon
13.1  print GamePlayObjects/HUD/PromoCross
13.5  quit
)");
    ExpectEveryActionReached(result);
    ExpectInOrder(result.out, {
                                  "print GamePlayObjects/HUD/FadeImage: active true",
                                  "print GamePlayObjects/HUD/Remaining/Count Text.text = \"3\"",
                                  "ShowInterstitial(): PlaceholderName PauseBtn",
                                  "print GamePlayObjects/HUD/PausePanel: active true",
                                  "print GamePlayObjects/HUD/FadeImage: active true",
                                  "print GamePlayObjects/HUD/PausePanel: active false",
                                  "print GamePlayObjects/HUD/FadeImage: active false",
                                  "print GamePlayObjects/HUD/MiniMap MiniMap.expanded = true",
                                  "print GamePlayObjects/HUD/MiniMap RectTransform.sizeDelta = (260, 260)",
                                  "print GamePlayObjects/HUD/MapButtons/ZoomIn: active false",
                                  "print GamePlayObjects/HUD/MapButtons/ZoomOut: active true",
                                  "print GamePlayObjects/HUD/MiniMap MiniMap.expanded = false",
                                  "print GamePlayObjects/HUD/MiniMap RectTransform.sizeDelta = (180, 180)",
                                  "print GamePlayObjects/HUD/MapButtons/ZoomIn: active true",
                                  "print GamePlayObjects/HUD/MapButtons/ZoomOut: active false",
                                  "print GamePlayObjects/HUD/PromoIcon: active false",
                                  "print GamePlayObjects/HUD/PromoCross: active false",
                              });
}

// Every button of the three panels, each pressed once with its panel open: the run goes from the
// menu into the level and, as each press leaves or reloads it, on to the next case.
TEST_F(LevelHudRunTest, EachPanelButtonLeavesOrReloadsTheLevel) {
    struct Case {
        const char* opens;         // GameStat's operation that opens the panel
        double openSeconds;        // until it shows
        const char* panel;         // under the HUD
        const char* button;        // under the panel
        const char* interstitial;  // the placement the press shows, if any
        // Once the press has taken effect: the menu's screen on show, or none when the level
        // reloads (a reloaded level has its panels hidden again).
        const char* menuScreen;
    };
    const Case cases[] = {
        {"CompleteFun", 3.2, "CompletePanel", "Next", nullptr, "Canvas/LevelSelection"},
        {"CompleteFun", 3.2, "CompletePanel", "Home", "HomeBtn", "Canvas/MainMenu"},
        {"CompleteFun", 3.2, "CompletePanel", "Restart", "RetryBtn", nullptr},
        {"FailFun", 3.2, "FailPanel", "Restart", "RetryBtn", nullptr},
        {"FailFun", 3.2, "FailPanel", "Home", "HomeBtn", "Canvas/MainMenu"},
        {"Pause", 0.1, "PausePanel", "Restart", "RetryBtn", nullptr},
        {"Pause", 0.1, "PausePanel", "Home", "HomeBtn", "Canvas/MainMenu"},
    };
    MakeContent(100);
    std::string script;
    std::vector<std::string> expected;
    double at = 6.5;
    bool inLevel = false;
    const auto line = [&](double seconds, const std::string& action) {
        script += std::to_string(seconds) + " " + action + "\n";
    };
    for (const Case& c : cases) {
        if (!inLevel) {
            line(at, kIntoLevel);
            at += 0.5;
        }
        const std::string panel = kHud + "/" + c.panel;
        line(at, std::string("call GamePlayObjects/Scripts GameStat ") + c.opens);
        at += c.openSeconds;
        line(at, "print " + panel);
        line(at, "press " + panel + "/" + c.button);
        at += 0.5;
        const std::string shown = c.menuScreen != nullptr ? c.menuScreen : panel;
        line(at, "print " + shown);
        expected.push_back("print " + panel + ": active true");
        if (c.interstitial != nullptr) expected.push_back(std::string("PlaceholderName ") + c.interstitial);
        expected.push_back("print " + shown + (c.menuScreen != nullptr ? ": active true" : ": active false"));
        inLevel = c.menuScreen == nullptr;
        at += 0.5;
    }
    line(at, "print store Score");
    line(at, "print store Unlocked_Levels");
    line(at + 0.1, "quit");

    const auto result = Run(std::to_string(at + 1.0), script);
    ExpectEveryActionReached(result);
    ExpectInOrder(result.out, expected);
    // Three wins of level 1's three enemies, paid once each; the next level opened by the first.
    ExpectInOrder(result.out, {"print store Score = 2250", "print store Unlocked_Levels = 1"});
}

TEST_F(LevelHudRunTest, TheCompletePanelShowsTheCoinsAndTheEnemiesAndTheControlsGo) {
    MakeContent(100);
    const auto result = Run("12", std::string("6.5 ") + kIntoLevel + R"(
7     call GamePlayObjects/Scripts GameStat CompleteFun
7.1   print GamePlayObjects/HUD/Controls/MoveJoyStick
7.1   print GamePlayObjects/HUD/Controls/FireButton
7.1   print GamePlayObjects/HUD/Controls/LockTrackpad
10.2  print GamePlayObjects/HUD/CompletePanel
10.2  print GamePlayObjects/HUD/CompletePanel/Score Text text
10.2  print GamePlayObjects/HUD/CompletePanel/Killed Text text
10.5  quit
)");
    ExpectEveryActionReached(result);
    ExpectInOrder(result.out, {
                                  "print GamePlayObjects/HUD/Controls/MoveJoyStick: active false",
                                  "print GamePlayObjects/HUD/Controls/FireButton: active false",
                                  "print GamePlayObjects/HUD/Controls/LockTrackpad: active false",
                                  "print GamePlayObjects/HUD/CompletePanel: active true",
                                  "print GamePlayObjects/HUD/CompletePanel/Score Text.text = \"750\"",
                                  "print GamePlayObjects/HUD/CompletePanel/Killed Text.text = \"3\"",
                              });
}

// A hero at 5 health: the offer opens as the level starts. Watching asks for a rewarded video,
// whose reward refills the hero and closes the offer; in the reloaded level the close button
// declines it.
TEST_F(LevelHudRunTest, TheHealOfferWatchesAVideoOrCloses) {
    MakeContent(5);
    const auto result = Run("16", std::string("6.5 ") + kIntoLevel + R"(
6.8   print GamePlayObjects/HUD/RewardedPanel
6.8   press GamePlayObjects/HUD/RewardedPanel/Watch
10    print GamePlayObjects/HUD/RewardedPanel
10    print GamePlayObjects/Player MyPlayerHealth Health
10    call GamePlayObjects/Scripts GameStat Restart
10.5  print GamePlayObjects/HUD/RewardedPanel
10.5  press GamePlayObjects/HUD/RewardedPanel/Close
10.6  print GamePlayObjects/HUD/RewardedPanel
12    print GamePlayObjects/HUD/RewardedPanel
12    print GamePlayObjects/Player MyPlayerHealth Health
12.5  quit
)");
    ExpectEveryActionReached(result);
    ExpectInOrder(result.out, {
                                  "print GamePlayObjects/HUD/RewardedPanel: active true",
                                  "ShowRewardedVideo(): PlaceholderName LvlRetryRewarded Found",
                                  "print GamePlayObjects/HUD/RewardedPanel: active false",
                                  "print GamePlayObjects/Player MyPlayerHealth.Health = 100",
                                  "print GamePlayObjects/HUD/RewardedPanel: active true",
                                  "print GamePlayObjects/HUD/RewardedPanel: active false",
                                  "print GamePlayObjects/HUD/RewardedPanel: active false",
                                  "print GamePlayObjects/Player MyPlayerHealth.Health = 5",
                              });
}

}  // namespace
