// The shipped level scene in the game itself, headless, from a store that chose a level and a skin:
// the intro's three shots on their delays with the hero in that skin, the hand-over to the level
// with the hero on that level's start point, then the hero under the keyboard and mouse: walking,
// sprinting, firing, switching guns and reloading, with the HUD the level draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "support/Files.h"
#include "support/HeadlessRun.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using testing_support::ExpectInOrder;

constexpr int kLevel = 1;  // the village, whose soldiers stand off the start
constexpr int kSkin = 2;   // "Panther": not the skin the models are authored in

// The intro's delays as the scene authors them (CutSceneScript: the first shot, the second, the
// third until the jump, the third until the level), and the parachute's 0.6 s after the jump.
constexpr double kFirst = 3.0, kSecond = 2.5, kJump = 1.0, kGamePlay = 4.0, kParachute = 0.6;
// The script loads the level from the menu at this time; it starts in the frame after.
constexpr double kLoad = 0.5;
constexpr double kStart = kLoad + 1.0 / 60.0;
constexpr double kMargin = 0.2;
// A foot's trigger, hung on its paw.
constexpr const char* kFrontLeftFoot =
    "Player/Model/Hero/Hips/Spine/Chest/FrontLeftUpperLeg/FrontLeftLowerLeg/FrontLeftPaw/FootFrontLeft";

std::string At(double seconds, const std::string& action) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f ", seconds);
    return time + action + "\n";
}

// The positions printed for `path`, in order.
std::vector<engine::Vec3> PositionsOf(const std::string& out, const std::string& path) {
    std::vector<engine::Vec3> positions;
    const std::string head = "print " + path + ": active true, position (";
    for (std::size_t at = out.find(head); at != std::string::npos; at = out.find(head, at + 1)) {
        engine::Vec3 p;
        if (std::sscanf(out.c_str() + at + head.size(), "%f, %f, %f", &p.x, &p.y, &p.z) == 3)
            positions.push_back(p);
    }
    return positions;
}

float Across(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

class LevelPlayerRunTest : public testing::Test {
  protected:
    LevelPlayerRunTest() { Choose(kLevel, kSkin); }

    void Choose(int level, int skin) {
        services::CaptureLogSink errors;
        auto store = services::SqliteKeyValueStore::Open(dir.File("progress.db"), errors);
        store->SetInt("LevelNum", level);
        store->SetInt("SelectedGorilla", skin);
    }

    testing_support::ProcessResult Run(double seconds, const std::string& script) {
        testing_support::WriteFile(dir.File("run.script"), script);
        const testing_support::HeadlessRun run{.seconds = std::to_string(seconds),
                                               .storePath = dir.File("progress.db"),
                                               .scriptPath = dir.File("run.script")};
        return testing_support::RunProcess(run.Argv());
    }

    testing_support::TempDir dir;
};

TEST_F(LevelPlayerRunTest, TheIntroHandsTheChosenHeroToItsLevelWhereItWalksRunsAndShoots) {
    const double second = kStart + kFirst;
    const double third = second + kSecond;
    const double jump = third + kJump;
    const double play = third + kGamePlay;
    const std::string skin = "[\"Panther\"]";
    const std::string flying = "CutSceneObjects/FirstShot/Flight/Plane/Gorilla/Hero/Body";
    const std::string gorilla1 = "CutSceneObjects/SecondShot/Gorilla1/Hero/Body";
    const std::string gorilla2 = "CutSceneObjects/ThirdShot/Gorilla2/Hero/Body";
    const std::string rifle = "Player/Weapons/Rifle";
    const std::string pistol = "Player/Weapons/Pistol";

    std::string script =
        At(0.1, "call Splash SplashScript MyFun") + At(kLoad, "call Menu MenuScript OnLoading");
    for (const auto& [time, shot] :
         std::vector<std::pair<double, std::string>>{{second - kMargin, "FirstShot"},
                                                     {second + kMargin, "FirstShot"},
                                                     {second + kMargin, "SecondShot"},
                                                     {third - kMargin, "SecondShot"},
                                                     {third + kMargin, "SecondShot"},
                                                     {third + kMargin, "ThirdShot"}})
        script += At(time, "print CutSceneObjects/" + shot);
    script += At(kStart + 0.5, "print " + flying + " SkinnedMeshRenderer materials") +
              At(second + kMargin, "print " + gorilla1 + " SkinnedMeshRenderer materials") +
              At(third + kMargin, "print " + gorilla2 + " SkinnedMeshRenderer materials") +
              At(jump + kParachute - kMargin, "print CutSceneObjects/ThirdShot/Gorilla2/Parachute") +
              At(jump + kParachute + kMargin, "print CutSceneObjects/ThirdShot/Gorilla2/Parachute") +
              At(jump + kParachute + kMargin, "print CutSceneObjects/ThirdShot/JumpCamera") +
              At(jump - kMargin, "print CutSceneObjects/ThirdShot/Gorilla2") +
              At(play - 0.5, "print CutSceneObjects/ThirdShot/Gorilla2") +
              At(play - kMargin, "print CutSceneObjects/ThirdShot/Gorilla2") +
              At(play - kMargin, "print GamePlayObjects") + At(play + kMargin, "print GamePlayObjects") +
              At(play + kMargin, "print CutSceneObjects");
    for (int level = 0; level < 8; ++level)
        script += At(play + kMargin, "print GamePlayObjects/Levels/Level" + std::to_string(level));
    script += At(play + kMargin, "print StartPoint") + At(play + kMargin, "print Player") +
              At(play + kMargin, "print Player/Model/Hero/Body SkinnedMeshRenderer materials") +
              At(play + kMargin, "print gui") + At(play + kMargin, "print " + rifle + " Gun ammo") +
              // The promotional icon turns to the next one a while into the level.
              At(play + 1.5, "print GamePlayObjects/Scripts GameStat URLToOpen") +
              At(play + 2.5, "print GamePlayObjects/Scripts GameStat URLToOpen");
    const double walk = play + 3.5;
    script += At(walk, "print Player") + At(walk, "key down W") + At(walk + 1.0, "print Player") +
              At(walk + 1.0, "print Player/WalkSound") + At(walk + 1.0, "print Player/RunSound") +
              At(walk + 1.0, "key down LeftShift") + At(walk + 2.0, "print Player") +
              At(walk + 2.0, "print Player/WalkSound") + At(walk + 2.0, "print Player/RunSound") +
              At(walk + 2.0, "key up LeftShift") + At(walk + 2.0, "key up W");
    for (int i = 0; i < 8; ++i)
        script += At(walk + 0.2 + 0.1 * i, "print " + std::string(kFrontLeftFoot));
    const double fire = walk + 2.5;
    script += At(fire, "mouse down left") + At(fire + 0.2, "print \"bullet_normal 1(Clone)\"") +
              At(fire + 0.45, "mouse up left") + At(fire + 0.5, "print " + rifle + " Gun ammo") +
              At(fire + 0.5, "print gui") + At(fire + 0.6, "mouse down right") +
              At(fire + 0.65, "mouse up right") + At(fire + 0.8, "print " + rifle) +
              At(fire + 0.8, "print " + pistol) + At(fire + 0.8, "print gui") +
              At(fire + 1.0, "mouse down right") + At(fire + 1.05, "mouse up right") +
              At(fire + 1.2, "key down R") + At(fire + 1.25, "key up R") +
              At(fire + 2.0, "print " + rifle + " Gun ammo") + At(fire + 3.0, "print " + rifle + " Gun ammo");

    // Looking as far up and down as the camera goes and firing: the hero's own bullets leave it
    // unhurt at every pitch.
    const double aim = fire + 3.2;
    const std::string camera = "print \"GamePlayObjects/Main Camera\" TPCamera mouseY";
    script += At(aim, "mouse move 0 -6000 0.3") + At(aim + 0.4, camera) + At(aim + 0.4, "mouse down left") +
              At(aim + 0.8, "mouse up left") + At(aim + 0.9, "mouse move 0 9000 0.3") +
              At(aim + 1.3, camera) + At(aim + 1.3, "mouse down left") + At(aim + 1.7, "mouse up left") +
              At(aim + 1.8, "print " + rifle + " Gun ammo") +
              At(aim + 1.8, "print Player MyPlayerHealth Health");

    const auto result = Run(aim + 2.0, script);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("script line"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("animator:"), std::string::npos) << result.err;
    ExpectInOrder(result.out, {
                                  "print " + flying + " SkinnedMeshRenderer.materials = " + skin,
                                  "print CutSceneObjects/FirstShot: active true",
                                  "print CutSceneObjects/FirstShot: active false",
                                  "print CutSceneObjects/SecondShot: active true",
                                  "print " + gorilla1 + " SkinnedMeshRenderer.materials = " + skin,
                                  "print CutSceneObjects/SecondShot: active true",
                                  "print CutSceneObjects/SecondShot: active false",
                                  "print CutSceneObjects/ThirdShot: active true",
                                  "print " + gorilla2 + " SkinnedMeshRenderer.materials = " + skin,
                                  "print CutSceneObjects/ThirdShot/Gorilla2/Parachute: active false",
                                  "print CutSceneObjects/ThirdShot/Gorilla2/Parachute: active true",
                                  "print CutSceneObjects/ThirdShot/JumpCamera: active true",
                                  "print GamePlayObjects: active false",
                                  "print GamePlayObjects: active true",
                                  "print CutSceneObjects: active false",
                              });
    std::vector<std::string> levels;
    for (int level = 0; level < 8; ++level)
        levels.push_back("print GamePlayObjects/Levels/Level" + std::to_string(level) + ": active " +
                         (level == kLevel ? "true" : "false"));
    ExpectInOrder(result.out, levels);
    ExpectInOrder(
        result.out,
        {"print Player/Model/Hero/Body SkinnedMeshRenderer.materials = " + skin, "label 'Kills 0'",
         "label 'Score 0'", "label '30'", "print " + rifle + " Gun.ammo = 30",
         "GameStat.URLToOpen = \"https://play.google.com/store/apps/details?id=com.marlogames.wolfpack\"",
         "GameStat.URLToOpen = \"https://play.google.com/store/apps/details?id=com.marlogames.rhinorush\""});

    // The jumping hero falls from the door once the parachute opens and comes to rest on the pad.
    const auto diver = PositionsOf(result.out, "CutSceneObjects/ThirdShot/Gorilla2");
    ASSERT_EQ(diver.size(), 3u) << result.out;
    EXPECT_GT(diver[0].y, 10.0f) << "at the door";
    EXPECT_NEAR(diver[1].y, 0.6f, 0.1f) << "on the pad's top";
    EXPECT_EQ(diver[2].y, diver[1].y) << "the landing took the body off";

    // Placed on the chosen level's start point as the level is shown (only the fall since).
    const auto start = PositionsOf(result.out, "StartPoint");
    const auto hero = PositionsOf(result.out, "Player");
    ASSERT_EQ(start.size(), 1u) << result.out;
    ASSERT_EQ(hero.size(), 4u) << result.out;
    EXPECT_LT(Across(start[0], hero[0]), 0.05f);
    EXPECT_LE(hero[0].y, start[0].y + 0.05f);
    EXPECT_GT(hero[0].y, start[0].y - 2.0f);

    // Walking with W, then sprinting with Shift as well: farther in the same time, each with its loop.
    const float walked = Across(hero[1], hero[2]);
    const float sprinted = Across(hero[2], hero[3]);
    EXPECT_GT(walked, 1.0f);
    EXPECT_GT(sprinted, 1.5f * walked);
    // The feet's triggers go with the paws: up and down as the hero walks, so each step meets the
    // ground anew.
    const auto foot = PositionsOf(result.out, kFrontLeftFoot);
    ASSERT_EQ(foot.size(), 8u) << result.out;
    const auto [low, high] = std::minmax_element(
        foot.begin(), foot.end(), [](const engine::Vec3& a, const engine::Vec3& b) { return a.y < b.y; });
    EXPECT_GT(high->y - low->y, 0.04f);
    EXPECT_EQ(result.err.find("NodeAttachment"), std::string::npos) << result.err;
    ExpectInOrder(result.out, {"print Player/WalkSound: active true", "print Player/RunSound: active false",
                               "print Player/WalkSound: active false", "print Player/RunSound: active true"});

    // The left button fires the rifle's bullets, the right one switches to the pistol (endless
    // ammunition: no count on the HUD) and back, and R fills the rifle again after its 1.5 s.
    const std::size_t fired = result.out.find("print bullet_normal 1(Clone): active true");
    EXPECT_NE(fired, std::string::npos) << result.out;
    int left = 30;
    EXPECT_EQ(
        std::sscanf(result.out.c_str() + result.out.find("Gun.ammo = ", result.out.find("Gun.ammo", fired)),
                    "Gun.ammo = %d", &left),
        1);
    EXPECT_LT(left, 30);
    EXPECT_GE(left, 30 - 5) << "eight shots a second";
    ExpectInOrder(
        result.out.substr(fired),
        {"label '" + std::to_string(left) + "'", "print " + rifle + ": active false",
         "print " + pistol + ": active true", "print " + rifle + " Gun.ammo = " + std::to_string(left),
         "print " + rifle + " Gun.ammo = 30"});
    ExpectInOrder(result.out.substr(fired), {"TPCamera.mouseY = 60", "TPCamera.mouseY = -35", "Gun.ammo = 2",
                                             "print Player MyPlayerHealth.Health = 100"});
    const std::size_t holstered = result.out.find("print " + pistol + ": active true");
    const std::size_t nextPrint = result.out.find("print " + rifle + " Gun.ammo", holstered);
    EXPECT_EQ(
        result.out.substr(holstered, nextPrint - holstered).find("label '" + std::to_string(left) + "'"),
        std::string::npos)
        << "the pistol shows no count";
}

// The last level is a stand: the hero stays on its start point whatever the keys say, and shoots.
TEST_F(LevelPlayerRunTest, OnTheLastLevelTheHeroStandsWhereItIsPutAndShoots) {
    Choose(7, 0);
    const double play = kStart + kFirst + kSecond + kGamePlay;
    const std::string script =
        At(0.1, "call Splash SplashScript MyFun") + At(kLoad, "call Menu MenuScript OnLoading") +
        At(play + kMargin, "print StartPoint") + At(play + kMargin, "print Player") +
        At(play + 0.3, "key down W") + At(play + 1.3, "print Player") + At(play + 1.3, "key up W") +
        At(play + 1.4, "mouse down left") + At(play + 1.8, "mouse up left") +
        At(play + 1.9, "print Player/Weapons/Rifle Gun ammo");
    const auto result = Run(play + 2.0, script);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto start = PositionsOf(result.out, "StartPoint");
    const auto hero = PositionsOf(result.out, "Player");
    ASSERT_EQ(start.size(), 1u) << result.out;
    ASSERT_EQ(hero.size(), 2u) << result.out;
    EXPECT_EQ(hero[0], start[0]);
    EXPECT_EQ(hero[1], start[0]) << "neither falling nor walking";
    EXPECT_EQ(result.out.find("Gun.ammo = 30"), std::string::npos) << result.out;
}

}  // namespace
