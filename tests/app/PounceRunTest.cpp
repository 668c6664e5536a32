// The pounce executable end to end: the ads configuration from a local server or from the copy
// that ships with the game, the headless clock and its wall-clock bound, and the content check.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/Files.h"
#include "support/LoopbackServer.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::ProcessResult;
using testing_support::ReadFile;
using testing_support::RunProcess;
using testing_support::TempDir;

const std::string kDocumentPath = "/AdsMediation/com.marlogames.pounce.json";

class PounceRunTest : public testing::Test {
  protected:
    ProcessResult Run(std::vector<std::string> arguments) {
        std::vector<std::string> argv = {POUNCE_BINARY, "--set", "store.path=" + dir_.File("progress.db")};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return RunProcess(argv);
    }
    TempDir dir_;
};

TEST_F(PounceRunTest, UnreachableServerAppliesTheShippedConfiguration) {
    const auto result = Run({"--headless", "--seconds", "2", "--set",
                             "ads.base_url=" + LoopbackServer::RefusingUrl("/AdsMediation/")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(
        result.err.starts_with("MarloLogsManager: AdMediationServerController: Couldn't connect to server"))
        << result.err;
    const std::string shipped = ReadFile(std::string(POUNCE_CONTENT_DIR) + "/resources/AdsData.json");
    EXPECT_TRUE(
        result.out.starts_with("MarloLogsManager: MarloAdsManager: jsonString: " + shipped +
                               "\nMarloLogsManager: MarloAdsManager: Ads are enabled From Server Side\n"))
        << result.out;
}

TEST_F(PounceRunTest, LocalServerDocumentIsLoggedAndApplied) {
    LoopbackServer server;
    const std::string document = R"({"AllEnabled":"false"})";
    server.Serve(kDocumentPath, 200, document);
    server.Start();
    const auto result =
        Run({"--headless", "--seconds", "2", "--set", "ads.base_url=" + server.Url("/AdsMediation/")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("AdMediationServerController"), std::string::npos) << result.err;
    EXPECT_TRUE(
        result.out.starts_with("MarloLogsManager: GameObject: AllDataJson: " + document +
                               "\nMarloLogsManager: MarloAdsManager: Ads are Disabled From Server Side\n"))
        << result.out;
    EXPECT_EQ(server.Targets(), std::vector<std::string>{kDocumentPath});
}

TEST_F(PounceRunTest, TheClockWaitsForATransferInFlight) {
    LoopbackServer server;
    server.Route(kDocumentPath, [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        response.set_content(R"({"AllEnabled":true})", "application/json");
    });
    server.Start();
    // The run lasts a tenth of a second of frame clock, far less than the server takes to answer.
    const auto result =
        Run({"--headless", "--seconds", "0.1", "--set", "ads.base_url=" + server.Url("/AdsMediation/")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("AllDataJson: "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Ads are enabled From Server Side"), std::string::npos) << result.out;
}

TEST_F(PounceRunTest, AWaitBeyondTheWallClockBoundStopsTheRun) {
    LoopbackServer server;
    server.ServeHeld(kDocumentPath, 200, "{}");
    server.Start();
    const auto result = Run({"--headless", "--seconds", "5", "--set", "headless.max_wait_seconds=0.3",
                             "--set", "ads.base_url=" + server.Url("/AdsMediation/")});
    server.Release();
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.err.find("headless: a transfer got no outcome within"), std::string::npos) << result.err;
}

TEST_F(PounceRunTest, BadInvocationsExitWithStatusTwo) {
    const std::string script = dir_.File("bad.script");
    std::ofstream(script) << "1 jump\n";
    const std::vector<std::vector<std::string>> cases = {
        {"--seconds"},
        {"--seconds", "soon"},
        {"--frobnicate"},
        {"--set", "no-equals-sign"},
        {"--headless", "--script", script},
        {"--headless", "--script", dir_.File("missing.script")},
        {"--settings", dir_.File("missing.cfg")},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.back());
        EXPECT_EQ(Run(arguments).exitCode, 2);
    }
}

TEST_F(PounceRunTest, ShippedContentChecksClean) {
    const auto result = Run({"--check-content"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(PounceRunTest, AnEmptyBuildListIsReportedAndEndsTheRun) {
    const auto root = dir_.Path() / "content";
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "settings.cfg") << "app.package_id = com.test.app\n";
    std::ofstream(root / "scenes" / "BuildList.json") << R"({"scenes": []})";
    const auto result = Run({"--headless", "--seconds", "1", "--content", root.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("BuildList.json: the build list names no scene to load"), std::string::npos)
        << result.err;
}

TEST_F(PounceRunTest, ContentCheckReportsEveryProblem) {
    const auto root = dir_.Path() / "content";
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "prefabs");
    std::ofstream(root / "settings.cfg") << "app.package_id = com.test.app\n";
    std::ofstream(root / "scenes" / "BuildList.json") << R"({"scenes": ["Broken", "Missing"]})";
    std::ofstream(root / "scenes" / "Broken.json") << R"({"objects": [
        {"name": "A", "components": [
            {"type": "NoSuchComponent"},
            {"type": "MarloAdsManager", "fields": {"_adLoadingImg": "A/Nowhere", "_noSuchField": 1}}]},
        {"prefab": "NoSuchPrefab"}]})";
    std::ofstream(root / "prefabs" / "Crate.json")
        << R"({"name": "Crate", "components": [{"type": "Nope"}]})";
    const auto result = Run({"--check-content", "--content", root.string()});
    EXPECT_EQ(result.exitCode, 1);
    for (const char* expected :
         {"unknown component type 'NoSuchComponent'", "field '_adLoadingImg'", "no object at 'A/Nowhere'",
          "unknown field '_noSuchField'", "prefab 'NoSuchPrefab'", "Missing.json: cannot be read",
          "Crate.json: object 'Crate': unknown component type 'Nope'"}) {
        EXPECT_NE(result.err.find(expected), std::string::npos) << expected << "\n" << result.err;
    }
}

}  // namespace
