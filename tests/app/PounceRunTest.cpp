// The pounce executable end to end: the ads configuration from a local server or from the copy
// that ships with the game, the headless clock and its wall-clock bound, and the content check.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "AppRunFixture.h"
#include "support/Files.h"
#include "support/HeadlessRun.h"
#include "support/LoopbackServer.h"
#include "support/Process.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::ProcessResult;
using testing_support::ReadFile;

const std::string kDocumentPath = "/AdsMediation/com.marlogames.pounce.json";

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
    const auto result = RunAgainst(LoopbackServer::RefusingUrl("/AdsMediation/"), 2);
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
    const std::string document = R"({"AllEnabled":"false"})";
    Server().Serve(kDocumentPath, 200, document);
    Server().Start();
    const auto result = RunAgainst(Server().Url("/AdsMediation/"), 2);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("AdMediationServerController"), std::string::npos) << result.err;
    EXPECT_TRUE(
        result.out.starts_with("MarloLogsManager: GameObject: AllDataJson: " + document +
                               "\nMarloLogsManager: MarloAdsManager: Ads are Disabled From Server Side\n"))
        << result.out;
    EXPECT_EQ(Server().Targets(), std::vector<std::string>{kDocumentPath});
}

TEST_F(PounceRunTest, TheClockWaitsForATransferInFlight) {
    Server().Route(kDocumentPath, [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        response.set_content(R"({"AllEnabled":true})", "application/json");
    });
    Server().Start();
    // The run lasts a tenth of a second of frame clock, far less than the server takes to answer.
    const auto result = RunAgainst(Server().Url("/AdsMediation/"), 0.1);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("AllDataJson: "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Ads are enabled From Server Side"), std::string::npos) << result.out;
}

TEST_F(PounceRunTest, AWaitBeyondTheWallClockBoundStopsTheRun) {
    Server().ServeHeld(kDocumentPath, 200, "{}");
    Server().Start();
    const auto result = RunAgainst(Server().Url("/AdsMediation/"), 5, {"headless.max_wait_seconds=0.3"});
    Server().Release();
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.err.find("headless: a transfer got no outcome within"), std::string::npos) << result.err;
}

TEST_F(PounceRunTest, AFixedStepThatIsNotPositiveIsReportedAndTheRunGoesOn) {
    const auto result =
        RunAgainst(LoopbackServer::RefusingUrl("/AdsMediation/"), 0.2, {"physics.fixed_step=0"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("settings: physics.fixed_step must be positive; the step stays 0.02\n"),
              std::string::npos)
        << result.err;
}

TEST_F(PounceRunTest, BadInvocationsExitWithStatusTwo) {
    const std::string script = WriteScript("1 jump\n");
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
        SCOPED_TRACE(arguments.back());
        EXPECT_EQ(RunPounce(arguments).exitCode, 2);
    }
}

TEST_F(PounceRunTest, ShippedContentChecksClean) {
    const auto result = RunPounce({"--check-content"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(PounceRunTest, ContentCheckReportsEveryProblem) {
    const auto root = Folder() / "content";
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
    const auto result = RunPounce({"--check-content", "--content", root.string()});
    EXPECT_EQ(result.exitCode, 1);
    for (const char* expected :
         {"unknown component type 'NoSuchComponent'", "field '_adLoadingImg'", "no object at 'A/Nowhere'",
          "unknown field '_noSuchField'", "prefab 'NoSuchPrefab'", "Missing.json: cannot be read",
          "Crate.json: object 'Crate': unknown component type 'Nope'"}) {
        EXPECT_NE(result.err.find(expected), std::string::npos) << expected << "\n" << result.err;
    }
}

}  // namespace
