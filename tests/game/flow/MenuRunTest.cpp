// The shipped scenes in the game itself, headless: the splash gives way to the menu, a player
// presses through the skins and levels into the level scene and back, and quits from the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Files.h"
#include "support/HeadlessRun.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using testing_support::ExpectInOrder;

class MenuRunTest : public testing::Test {
  protected:
    testing_support::ProcessResult Run(const std::string& seconds, const std::string& script) {
        testing_support::WriteFile(dir.File("run.script"), script);
        const testing_support::HeadlessRun run{
            .seconds = seconds,
            .storePath = dir.File("progress.db"),
            .settings = {"analytics.events_file=" + dir.File("events.jsonl")},
            .scriptPath = dir.File("run.script")};
        return testing_support::RunProcess(run.Argv());
    }
    std::string Events() const { return testing_support::ReadFile(dir.File("events.jsonl")); }

    testing_support::TempDir dir;
};

// Each level button carries its lock overlay as its last child: stretched over the button and
// with a button of its own, so a press on a locked level lands on the overlay.
TEST_F(MenuRunTest, EveryLevelButtonIsCoveredByItsLock) {
    std::string script;
    std::vector<std::string> expected;
    for (int level = 1; level <= 8; ++level) {
        const std::string lock = "Canvas/LevelSelection/Level" + std::to_string(level) + "/Lock";
        for (const char* field : {"anchorMin", "anchorMax", "sizeDelta"})
            script += "6.5 print " + lock + " RectTransform " + field + "\n";
        script += "6.5 print " + lock + " Button interactable\n";
        expected.insert(expected.end(), {"print " + lock + " RectTransform.anchorMin = (0, 0)",
                                         "print " + lock + " RectTransform.anchorMax = (1, 1)",
                                         "print " + lock + " RectTransform.sizeDelta = (0, 0)",
                                         "print " + lock + " Button.interactable = true"});
    }
    const auto result = Run("7", script);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("script line"), std::string::npos) << result.err;
    ExpectInOrder(result.out, expected);
}

TEST_F(MenuRunTest, ASessionFromTheSplashToALevelAndBackThenQuit) {
    const auto result = Run("36", R"(
5.9   print SplashCanvas
6.5   print Canvas/MainMenu
6.5   print Canvas/Coins/Score Text text
7     press Canvas/MainMenu/Play
7.2   print Gorilla
7.7   print Gorilla
8     press Canvas/GorillaSelection/Right
8.1   print Canvas/GorillaSelection/Buy
8.1   print Canvas/GorillaSelection/Play
8.2   press Canvas/GorillaSelection/Left
8.5   press Canvas/GorillaSelection/Play
8.6   print store SelectedGorilla
8.6   print Canvas/LevelSelection/Level1/Lock
8.6   print Canvas/LevelSelection/Level2/Lock
8.6   print Canvas/LevelSelection/Level2/Lock Button interactable
9     press Canvas/LevelSelection/Level1
9.1   print store LevelNum
9.1   print PopUps/Objective
9.5   press PopUps/Objective/Panel/Start
9.6   print PopUps/Loading
10.7  print CutSceneObjects
22    press GamePlayObjects/HUD/PauseButton
22.2  print GamePlayObjects/HUD/PausePanel
22.5  press GamePlayObjects/HUD/PausePanel/Home
23.2  print Canvas/MainMenu
24    press Canvas/MainMenu/QuitButton
24.2  print PopUps/QuitDialog
24.5  press PopUps/QuitDialog/Panel/Yes
32    print Canvas/MainMenu
)");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Every action reached what it named (nothing answers at the SDK's servers, which it reports).
    EXPECT_EQ(result.err.find("script line"), std::string::npos) << result.err;
    ExpectInOrder(result.out, {
                                  // The splash is still up just before six seconds.
                                  "print SplashCanvas: active true",
                                  "print Canvas/MainMenu: active true",
                                  "print Canvas/Coins/Score Text.text = \"0\"",
                                  "ShowInterstitial(): PlaceholderName MainMenuPlay Found",
                                  "print Gorilla: active false",
                                  "print Gorilla: active true",
                                  "print Canvas/GorillaSelection/Buy: active true",
                                  "print Canvas/GorillaSelection/Play: active false",
                                  "ShowInterstitial(): PlaceholderName ItemSelectNext Found",
                                  "print store SelectedGorilla = 0",
                                  "print Canvas/LevelSelection/Level1/Lock: active false",
                                  "print Canvas/LevelSelection/Level2/Lock: active true",
                                  "print Canvas/LevelSelection/Level2/Lock Button.interactable = true",
                                  "print store LevelNum = 0",
                                  "print PopUps/Objective: active true",
                                  "ShowInterstitial(): PlaceholderName LvlSelectNext Found",
                                  "print PopUps/Loading: active true",
                                  "print CutSceneObjects: active true",
                                  "print GamePlayObjects/HUD/PausePanel: active true",
                                  "print Canvas/MainMenu: active true",
                                  "print PopUps/QuitDialog: active true",
                              });
    // The run ended at the answer, long before its thirty seconds.
    EXPECT_EQ(result.out.find("print Canvas/MainMenu: active true", result.out.find("QuitDialog")),
              std::string::npos);
    ExpectInOrder(Events(), {"\"play-btn-click\"", "\"player-0-selected\"", "\"level-1-play\"",
                             "\"exit-btn-click\"", "\"OnApplicationQuit\""});
    // What the session chose is still there at the next launch: the quit closed the store.
    const auto next =
        Run("1", "0.5 print store LevelNum\n0.5 print store SelectedGorilla\n0.5 print store Score\n");
    ExpectInOrder(next.out, {"print store LevelNum = 0", "print store SelectedGorilla = 0",
                             "print store Score = absent"});
}

}  // namespace
