// The pounce executable end to end: the ads configuration from a local server or from the copy
// that ships with the game, the headless clock and its wall-clock bound, and the content check.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "AppRunFixture.h"
#include "support/Files.h"
#include "support/HeadlessRun.h"
#include "support/HostileFiles.h"
#include "support/LoopbackServer.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::ProcessResult;
using testing_support::ReadFile;
using testing_support::RunProcess;
using testing_support::TempDir;
using testing_support::WriteFile;

// What the game asks for when its ads base ends in "/AdsMediation/": the package id and ".json"
// are added to the base, so the base passed to RunAgainst must end right there.
const std::string kDocumentPath = "/AdsMediation/com.marlogames.pounce.json";

// The tests start the real executable and judge it from outside: by its exit status, its two
// output streams, the requests that reached the server and the files it left.
class PounceRunTest : public apptest::AppRunFixture {
  protected:
    // A headless run with its ads configuration from `adsBase`, `settings` added.
    ProcessResult RunAgainst(const std::string& adsBase, double seconds,
                             const std::vector<std::string>& settings = {}) {
        testing_support::HeadlessRun run = Headless(seconds);
        run.settings.insert(run.settings.end(), settings.begin(), settings.end());
        run.settings.push_back("ads.base_url=" + adsBase);
        return Run(run);
    }
};

TEST_F(PounceRunTest, UnreachableServerAppliesTheShippedConfiguration) {
    // A refused connection fails at once, so the fallback is reached without waiting for a
    // timeout.
    const auto result = RunAgainst(LoopbackServer::RefusingUrl("/AdsMediation/"), 2);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Just the start is compared, since the transfer library may add details such as the port or
    // the time taken after its error text.
    EXPECT_TRUE(
        result.err.starts_with("MarloLogsManager: AdMediationServerController: Couldn't connect to server"))
        << result.err;
    // Read from the same content folder the game uses, so a change to the shipped values needs no
    // change here. The match at the start of the output also requires that nothing is logged
    // before the fallback.
    const std::string shipped = ReadFile(std::string(POUNCE_CONTENT_DIR) + "/resources/AdsData.json");
    EXPECT_TRUE(
        result.out.starts_with("MarloLogsManager: MarloAdsManager: jsonString: " + shipped +
                               "\nMarloLogsManager: MarloAdsManager: Ads are enabled From Server Side\n"))
        << result.out;
}

TEST_F(PounceRunTest, LocalServerDocumentIsLoggedAndApplied) {
    // The value is the string "false", not a JSON boolean, and must still disable the ads; the
    // next test serves a real boolean.
    const std::string document = R"({"AllEnabled":"false"})";
    // The route is set before the server starts, so the game can't find it missing.
    Server().Serve(kDocumentPath, 200, document);
    Server().Start();
    const auto result = RunAgainst(Server().Url("/AdsMediation/"), 2);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // This name comes up on the error stream when the fetch fails, as in the test above, so its
    // absence shows that no fallback took place.
    EXPECT_EQ(result.err.find("AdMediationServerController"), std::string::npos) << result.err;
    EXPECT_TRUE(
        result.out.starts_with("MarloLogsManager: GameObject: AllDataJson: " + document +
                               "\nMarloLogsManager: MarloAdsManager: Ads are Disabled From Server Side\n"))
        << result.out;
    // The whole list is compared: a retry or a second fetch of the document would fail here, even
    // if the output were right.
    EXPECT_EQ(Server().Targets(), std::vector<std::string>{kDocumentPath});
}

TEST_F(PounceRunTest, TheClockWaitsForATransferInFlight) {
    Server().Route(kDocumentPath, [](const httplib::Request&, httplib::Response& response) {
        // At 1.2 s the answer takes twelve times the 0.1 s of frame clock the run is given. If the
        // clock didn't stand still meanwhile, the run would be over before the document arrived.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        response.set_content(R"({"AllEnabled":true})", "application/json");
    });
    Server().Start();
    // The run lasts a tenth of a second of frame clock, far less than the server takes to answer.
    const auto result = RunAgainst(Server().Url("/AdsMediation/"), 0.1);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The first text shows that the body arrived, the second that it was also applied before the
    // run ended.
    EXPECT_NE(result.out.find("AllDataJson: "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Ads are enabled From Server Side"), std::string::npos) << result.out;
}

TEST_F(PounceRunTest, AWaitBeyondTheWallClockBoundStopsTheRun) {
    // The answer is held until Release rather than delayed by a fixed time, so it can't slip in
    // before the 0.3 s bound on a slow machine.
    Server().ServeHeld(kDocumentPath, 200, "{}");
    Server().Start();
    const auto result = RunAgainst(Server().Url("/AdsMediation/"), 5, {"headless.max_wait_seconds=0.3"});
    // This must come after the run has ended: released earlier, the answer could reach the game
    // and the run would end normally.
    Server().Release();
    // Status 3 sets this end apart from the 1 of bad content and the 2 of bad arguments or
    // settings.
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.err.find("headless: a transfer got no outcome within"), std::string::npos) << result.err;
}

TEST_F(PounceRunTest, BadInvocationsExitWithStatusTwo) {
    // The script exists and can be read, so a refusal must come from its content; the missing
    // script further down covers the other way to fail.
    const std::string script = WriteScript("1 jump\n");
    // One case for each way to go wrong: an option without its value, a value that is no number,
    // an unknown option, a setting without "=", a script with a bad line, and a script and a
    // settings file that don't exist.
    const std::vector<std::vector<std::string>> cases = {
        {"--seconds"},
        {"--seconds", "soon"},
        {"--frobnicate"},
        {"--set", "no-equals-sign"},
        {"--headless", "--script", script},
        {"--headless", "--script", File("missing.script")},
        {"--settings", File("missing.cfg")},
    };
    for (const auto& arguments : cases) {
        // The last argument tells the cases apart in a failure message, as they all fail on the
        // same line.
        SCOPED_TRACE(arguments.back());
        EXPECT_EQ(RunPounce(arguments).exitCode, 2);
    }
}

// A number no reader can take stops the run before anything starts, naming its setting; so does a
// value over the length limit.
TEST_F(PounceRunTest, SettingsOutOfRangeExitWithStatusTwoNamingTheSetting) {
    // The values aim at different gaps in a range check. A nan compares false with both bounds, so
    // a plain "below or above" test lets it through; 1e-300 is positive and would pass a test for
    // more than zero, though it is under 0.0001; 1e999 doesn't fit a double, and 99999999999
    // doesn't fit 32 bits. Each `line` is the start of the expected message, some with the range
    // and some without.
    const struct {
        std::string setting;
        std::string line;
    } cases[] = {
        {"headless.frame_step=0",
         "settings: headless.frame_step: expected a number from 0.0001 to 1, got '0'"},
        {"headless.frame_step=-0.5", "settings: headless.frame_step: expected a number"},
        {"headless.frame_step=nan", "settings: headless.frame_step: expected a number"},
        {"headless.frame_step=1e-300", "settings: headless.frame_step: expected a number"},
        {"headless.max_wait_seconds=-1",
         "settings: headless.max_wait_seconds: expected a number from 0 to 86400"},
        {"headless.max_wait_seconds=1e300", "settings: headless.max_wait_seconds: expected a number"},
        {"headless.max_wait_seconds=inf", "settings: headless.max_wait_seconds: expected a number"},
        {"window.max_frame_step=0", "settings: window.max_frame_step: expected a number"},
        {"physics.fixed_step=0", "settings: physics.fixed_step: expected a number from 0.0001 to 1, got '0'"},
        {"physics.fixed_step=-0.02", "settings: physics.fixed_step: expected a number"},
        {"window.screenshot_frame=0",
         "settings: window.screenshot_frame: expected a whole number from 1 to "},
        {"window.screenshot_frame=99999999999", "settings: window.screenshot_frame: expected a whole number"},
        {"vendors.admob.load_seconds=-1",
         "settings: vendors.admob.load_seconds: expected a number from 0 to "},
        {"vendors.unity.ad_seconds=1e20", "settings: vendors.unity.ad_seconds: expected a number"},
        {"vendors.applovin.ad_seconds=1e999", "settings: vendors.applovin.ad_seconds: expected a number"},
        {"analytics.events_file=" + std::string(5000, 'p'),
         "settings: analytics.events_file: the value is longer than 4096 bytes"},
    };
    for (const auto& c : cases) {
        // Cut to 60 characters, or the case with a 5000 byte value would flood the failure
        // message.
        SCOPED_TRACE(c.setting.substr(0, 60));
        // Apart from the setting under test the invocation is valid, so status 2 can be put down
        // to that setting.
        const auto result = RunPounce({"--headless", "--seconds", "1", "--set", c.setting});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.starts_with(c.line)) << result.err;
        // A run that starts writes its ads lines to this stream, so an empty one shows that the
        // refusal came first.
        EXPECT_EQ(result.out, "");
    }
    const std::string file = File("bad.cfg");
    // The later line wins, so the range check sees inf and never complains about 1/60.
    WriteFile(file, "headless.frame_step = 1/60\nheadless.frame_step = inf\n");
    const auto fromFile = RunPounce({"--headless", "--settings", file});
    EXPECT_EQ(fromFile.exitCode, 2);
    // The error stream is compared whole: the repeated key is reported first, then the refused
    // value, and nothing else may appear.
    EXPECT_EQ(fromFile.err,
              "settings: " + file +
                  ": line 2: 'headless.frame_step' given again (first on line 1); the later value is "
                  "used\nsettings: headless.frame_step: expected a number from 0.0001 to 1, got "
                  "'inf'\n");
}

// What would once have been dropped or misread without a word is read right or reported, and
// the run goes on as before.
TEST_F(PounceRunTest, SettingsThatPassedSilentlyAreReadOrReported) {
    // The path is given nowhere but in the settings file, so a store created there proves that its
    // second line was read.
    const std::string store = File("from-settings.db");
    const std::string file = File("mac.cfg");
    // A byte-order mark and old Mac line ends: every line must still be its own.
    WriteFile(file, "\xEF\xBB\xBF# settings\rstore.path = " + store +
                        "\rheadless.frame_stp = 0.5\rheadless.wait_for_transfers = ture\r"
                        "vendors.admob.load = flail\rsdk.debug_log = false\rsdk.debug_log = true\r");
    // The refusing address keeps the run from depending on a server; its failure is logged on the
    // error stream too.
    const auto result =
        RunProcess({POUNCE_BINARY, "--headless", "--seconds", "0", "--settings", file, "--set",
                    "ads.base_url=" + LoopbackServer::RefusingUrl("/AdsMediation/")});
    // An unknown key or a word that is not among the choices falls back or is ignored, and the run
    // still succeeds, unlike the numbers out of range above, which end it with status 2.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    testing_support::ExpectInOrder(
        result.err,
        {"settings: " + file +
             ": line 7: 'sdk.debug_log' given again (first on line 6); the later value is used\n",
         "settings: unknown key 'headless.frame_stp'; nothing in the game reads it\n",
         "settings: headless.wait_for_transfers: expected true or false (or 1/0, yes/no, on/off), got "
         "'ture'; "
         "the default is used\n",
         "settings: vendors.admob.load: expected one of ok, fail, got 'flail'; the default is used\n"});
    EXPECT_TRUE(std::filesystem::is_regular_file(store))
        << "the store path of the settings file was not used";
}

// Refused at once: a run that tried to read them would never start, or fill the memory.
TEST_F(PounceRunTest, WhatIsNoSettingsFileOrScriptIsRefusedAtOnce) {
    // Each reader has its own size limit, 1 MiB for settings and 8 MiB for scripts, and its own
    // start of the message. If a limit changes in the game, it must change here too.
    const struct {
        const char* option;
        std::size_t maxBytes;
        std::string prefix;
    } readers[] = {
        {"--settings", 1u << 20, "settings: cannot read settings file "},
        {"--script", 8u << 20, "script "},
    };
    for (const auto& reader : readers) {
        for (const auto& hostile : testing_support::HostileFiles(reader.maxBytes)) {
            SCOPED_TRACE(std::string(reader.option) + " " + hostile.name);
            // A new folder for each case, so that no file is left in the way of the next one.
            TempDir dir;
            const std::string path = hostile.make(dir);
            const auto result = RunPounce({"--headless", reader.option, path});
            EXPECT_EQ(result.exitCode, 2);
            // The message must name the reader and the path first; the reason is looked for
            // separately below, as other text may stand between them.
            EXPECT_TRUE(result.err.starts_with(reader.prefix + path)) << result.err;
            EXPECT_NE(result.err.find(": " + hostile.reason), std::string::npos) << result.err;
            EXPECT_EQ(result.out, "");
        }
    }
}

TEST_F(PounceRunTest, ShippedContentChecksClean) {
    // The check ends with 1 as soon as it has a problem to report, as the tests below show, so a
    // broken reference in the shipped content fails here and the error stream names it.
    const auto result = RunPounce({"--check-content"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(PounceRunTest, AnEmptyBuildListIsReportedAndEndsTheRun) {
    const auto root = Folder() / "content";
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "settings.cfg") << "app.package_id = com.test.app\n";
    // The list is valid JSON and has its "scenes" key, so the run must fail because the list is
    // empty and not because it can't be parsed.
    std::ofstream(root / "scenes" / "BuildList.json") << R"({"scenes": []})";
    const auto result = RunPounce({"--headless", "--seconds", "1", "--content", root.string()});
    // Status 1, not 2: the arguments are in order and the content is at fault.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("BuildList.json: the build list names no scene to load"), std::string::npos)
        << result.err;
}

TEST_F(PounceRunTest, ContentCheckReportsEveryProblem) {
    const auto root = Folder() / "content";
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "prefabs");
    std::ofstream(root / "settings.cfg") << "app.package_id = com.test.app\n";
    // Three kinds of scene: Broken can be read but is full of faults, Missing has no file, and
    // Endless becomes a pipe. A check that stopped at the first bad scene would miss the later
    // ones.
    std::ofstream(root / "scenes" / "BuildList.json") << R"({"scenes": ["Broken", "Missing", "Endless"]})";
    // Opening a pipe for reading normally blocks until someone writes to it, and nobody does here,
    // so a checker that doesn't look at the file type first would hang. It is an ASSERT because
    // without the pipe this scene would just be a second missing one.
    ASSERT_EQ(mkfifo((root / "scenes" / "Endless.json").c_str(), 0600), 0);
    // The faults are spread over separate objects and components, so each report shows that the
    // check went on after the one before. The same missing model is named by an object, a material
    // list and an animator, and must be reported at all three places.
    std::ofstream(root / "scenes" / "Broken.json") << R"({"objects": [
        {"name": "A", "components": [
            {"type": "NoSuchComponent"},
            {"type": "MarloAdsManager", "fields": {"_adLoadingImg": "A/Nowhere", "_noSuchField": 1}},
            {"type": "AudioSource", "fields": {"clip": "NoSuchSound"}}]},
        {"name": "Logo", "components": [{"type": "Image", "fields": {"sprite": "ui/no_such_picture"}}]},
        {"name": "Volume", "components": [{"type": "Slider", "fields": {"handleSprite": "../../outside"}}]},
        {"name": "B", "model": "beast/beast.glb", "components": [
            {"type": "MeshRenderer", "fields": {"materials": ["beast/beast.glb#Fur"]}},
            {"type": "Animator", "fields": {"model": "beast/beast.glb"}}]},
        {"name": "Camera", "components": [{"type": "TPCamera", "fields": {"CameraStateList": "NoSuchStates"}}]},
        {"prefab": "NoSuchPrefab"}]})";
    // No scene uses this prefab; the one Broken asks for has another name. Its fault can only be
    // found if the prefabs folder is checked in its own right.
    std::ofstream(root / "prefabs" / "Crate.json")
        << R"({"name": "Crate", "components": [{"type": "Nope"}]})";
    const auto result = RunPounce({"--check-content", "--content", root.string()});
    EXPECT_EQ(result.exitCode, 1);
    // Each text is searched for on its own, so the order of the reports is free. The path
    // "../../outside" accounts for two of them: it is refused as a name, and no picture loads for
    // it.
    for (const char* expected :
         {"unknown component type 'NoSuchComponent'", "field '_adLoadingImg'", "no object at 'A/Nowhere'",
          "unknown field '_noSuchField'", "prefab 'NoSuchPrefab'", "Missing.json: cannot be read",
          "Endless.json: cannot be read: is not a regular file",
          "Crate.json: object 'Crate': unknown component type 'Nope'",
          "the sound 'NoSuchSound' does not load", "the picture 'ui/no_such_picture' does not load",
          "'../../outside' is not the name of a picture", "the picture '../../outside' does not load",
          "object 'B': model: no model 'beast/beast.glb'",
          "B': MeshRenderer: field 'materials' (list): model: no model 'beast/beast.glb'",
          "B': Animator: field 'model' (model path): model: no model 'beast/beast.glb'",
          "the camera state list 'NoSuchStates' does not exist"}) {
        EXPECT_NE(result.err.find(expected), std::string::npos) << expected << "\n" << result.err;
    }
}

// The level lists of the game's scenes: a level whose enemy count is not what its map part holds
// (the soldier's "Gun Controller" shares its tag but is no enemy of its own), lists by level
// index of different lengths, and a menu with a lock overlay for a level the level scene lacks.
TEST_F(PounceRunTest, ContentCheckComparesTheLevelLists) {
    const auto root = Folder() / "content";
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "settings.cfg") << "app.package_id = com.test.app\n";
    std::ofstream(root / "scenes" / "BuildList.json") << R"({"scenes": ["Menu", "Level"]})";
    // The menu locks three levels, one more than the two the check will find in the level scene.
    std::ofstream(root / "scenes" / "Menu.json") << R"({"objects": [
        {"name": "Locks", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]},
        {"name": "Menu", "components": [{"type": "MenuScript", "fields": {
            "LockedLevels": ["Locks/A", "Locks/B", "Locks/C"]}}]}]})";
    // In L0 the soldier alone has MyEnemyDamage, which makes one enemy and agrees with the 1 in
    // NumberOfEnemies. In L1 the statue has the tag but not the component, so the count is again
    // one, against the 2 given. L2 adds a third entry to Levels, while the positions and the enemy
    // counts stop at two.
    std::ofstream(root / "scenes" / "Level.json") << R"({"objects": [
        {"name": "Levels", "children": [
            {"name": "L0", "active": false, "children": [{"name": "S0"},
                {"name": "Soldier", "tag": "Enemy", "components": [{"type": "MyEnemyDamage"}],
                 "children": [{"name": "Gun Controller", "tag": "Enemy"}]}]},
            {"name": "L1", "active": false, "children": [{"name": "S1"},
                {"name": "Soldier", "tag": "Enemy", "components": [{"type": "MyEnemyDamage"}]},
                {"name": "Statue", "tag": "Enemy"}]},
            {"name": "L2", "active": false}]},
        {"name": "Scripts", "components": [
            {"type": "EnemyCounter", "fields": {"NumberOfEnemies": [1, 2]}},
            {"type": "SetPositionOfPlayer", "fields": {
                "LevelPositions": ["Levels/L0/S0", "Levels/L1/S1"],
                "Levels": ["Levels/L0", "Levels/L1", "Levels/L2"]}}]}]})";
    const auto result = RunPounce({"--check-content", "--content", root.string()});
    EXPECT_EQ(result.exitCode, 1);
    // Three problems and no more: the lengths 2, 2 and 3, the enemies of level 1, and the
    // overlays. The overlays are compared with 2, the length of the two shorter lists, not with
    // the three map parts. The total at the end catches any extra report.
    for (const char* expected :
         {"Level.json: 'Scripts': the level lists differ in length: EnemyCounter.NumberOfEnemies 2, "
          "SetPositionOfPlayer.LevelPositions 2, SetPositionOfPlayer.Levels 3",
          "Level.json: 'Scripts': NumberOfEnemies gives level 1 2 enemies, its map part 'Levels/L1' has 1",
          "Menu.json: the menu's lock overlays (MenuScript.LockedLevels) number 3, the levels of Level.json "
          "2",
          "content: 3 problem(s)"}) {
        EXPECT_NE(result.err.find(expected), std::string::npos) << expected << "\n" << result.err;
    }
    // Level 0 is right as it stands. A report about it would mean that the tagged "Gun Controller"
    // had been counted as a second enemy.
    EXPECT_EQ(result.err.find("level 0"), std::string::npos) << result.err;
}

// Sounds play headless on the front end's tracking mixer: a scene whose music starts as it loads
// runs to its end like any other, loading its sound from the content folder.
TEST_F(PounceRunTest, ASceneWithSoundRunsHeadless) {
    const auto root = Folder() / "content";
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "sounds");
    // Just the music is copied; "button_click" is left out on purpose for the errors compared at
    // the end.
    std::filesystem::copy_file(std::filesystem::path(POUNCE_CONTENT_DIR) / "sounds" / "music_menu.ogg",
                               root / "sounds" / "music_menu.ogg");
    std::ofstream(root / "settings.cfg") << "app.package_id = com.test.app\n";
    std::ofstream(root / "scenes" / "BuildList.json") << R"({"scenes": ["Menu"]})";
    std::ofstream(root / "scenes" / "Menu.json") << R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "music_menu", "loop": true}}]},
        {"name": "Click", "components": [{"type": "AudioSource", "fields": {"clip": "button_click"}}]}]})";
    const auto result = RunPounce({"--headless", "--seconds", "1", "--content", root.string()});
    // A sound that doesn't load is reported but doesn't stop a run, whereas the content check ends
    // with 1 for the same fault. The error stream is then compared whole, so trouble with loading
    // or playing the music would show up there as well.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The one sound that is not in the folder is the only error.
    EXPECT_EQ(result.err,
              "audio: no sound 'button_click' (.wav or .ogg) in " + (root / "sounds").string() +
                  "\nMenu.json: object 'Click': AudioSource: field 'clip' (sound name): the sound "
                  "'button_click' does not load\n");
}

}  // namespace
