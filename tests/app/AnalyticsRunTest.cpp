// The pounce executable end to end for analytics: the configuration from a local server or from
// the copy that ships with the game, the events the simulated services were told (through the
// events file), and a clean quit on SIGTERM.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "AppRunFixture.h"
#include "support/Files.h"
#include "support/HeadlessRun.h"
#include "support/LoopbackServer.h"
#include "support/Process.h"

namespace {

using testing_support::ExpectInOrder;
using testing_support::LoopbackServer;
using testing_support::ProcessResult;
using testing_support::ReadFile;
using namespace std::chrono_literals;

const std::string kDocumentPath = "/MarloAnalytics/com.marlogames.pounce.json";
const std::string kLaunch = "GameLaunch-com.marlogames.pounce";
const std::string kManager = "MarloLogsManager: MarloAnalyticsManager: ";

struct Event {
    std::string service;
    std::string name;
    bool started = false;
    bool operator==(const Event&) const = default;
};

void PrintTo(const Event& event, std::ostream* os) {
    *os << event.service << ":" << event.name << (event.started ? " (started)" : " (not started)");
}

// The events of the run, without their times.
std::vector<Event> Untimed(const std::vector<apptest::RecordedEvent>& recorded) {
    std::vector<Event> events;
    for (const apptest::RecordedEvent& event : recorded)
        events.push_back({event.service, event.name, event.started});
    return events;
}

std::vector<std::string> NamesOf(const std::vector<Event>& events, const std::string& service) {
    std::vector<std::string> names;
    for (const Event& event : events)
        if (event.service == service) names.push_back(event.name);
    return names;
}

// What one service was told: the launch once, after the service's start when it was started,
// and the quit last.
void ExpectLaunchAndQuit(const std::vector<Event>& events, const std::string& service, bool started) {
    SCOPED_TRACE(service);
    std::vector<Event> own;
    for (const Event& event : events)
        if (event.service == service) own.push_back(event);
    EXPECT_EQ(std::count(own.begin(), own.end(), Event{service, kLaunch, started}), 1);
    if (service == "EngineAnalytics") {
        const std::vector<std::string> names = NamesOf(own, service);
        const auto gameStart = std::find(names.begin(), names.end(), "game_start");
        const auto launch = std::find(names.begin(), names.end(), kLaunch);
        EXPECT_EQ(gameStart != names.end(), started);
        if (started) {
            EXPECT_LT(gameStart, launch);
        }
    }
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own.back(), (Event{service, "OnApplicationQuit", started}));
}

class AnalyticsRunTest : public apptest::AppRunFixture {
  protected:
    // Every other server is one where nothing listens.
    testing_support::HeadlessRun Against(const std::string& analyticsBase, double seconds) const {
        testing_support::HeadlessRun run = Headless(seconds);
        run.settings.push_back("analytics.base_url=" + analyticsBase);
        return run;
    }
};

// ---------------------------------------------------------------------------------------------
// A local server's document, and the shipped copy when the server has no file or does not answer.

enum class Answer { Document, NoFile, Unreachable };

struct RunCase {
    std::string name;
    Answer answer;
    std::string document;  // what the server serves, for Answer::Document
    std::vector<std::string> outPieces;
    std::vector<std::string> errPieces;
    bool started;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kEnabling =
    R"({"AnalyticsEnabled":true,"DebugMode":true,"AnalyticsIDs":{"FlurryID":"run-key","OneSignalID":"run-os"}})";
const std::string kDisabling = R"({"AnalyticsEnabled":false,"DebugMode":true})";
const std::string kShipped = ReadFile(std::string(POUNCE_CONTENT_DIR) + "/resources/AnalyticsData.json");
const std::vector<std::string> kShippedLines = {kManager + "jsonString: " + kShipped + "\n",
                                                kManager + "Analytics are enabled From Server Side\n",
                                                kManager + "MarloAnalytics EVENT: " + kLaunch + "\n",
                                                kManager + "MarloAnalytics EVENT: OnApplicationQuit\n"};

std::vector<RunCase> RunCases() {
    return {
        {"ServerEnables",
         Answer::Document,
         kEnabling,
         {"MarloLogsManager: GameObject: AllJsonData: " + kEnabling + "\n",
          kManager + "Analytics are enabled From Server Side\n",
          kManager + "MarloAnalytics EVENT: " + kLaunch + "\n",
          kManager + "MarloAnalytics EVENT: OnApplicationQuit\n"},
         {},
         true},
        // The scene authors debug mode off, and a disabling document writes nothing: no echo.
        {"ServerDisables",
         Answer::Document,
         kDisabling,
         {"MarloLogsManager: GameObject: AllJsonData: " + kDisabling + "\n",
          kManager + "Analytics are Disabled From Server Side\n"},
         {},
         false},
        {"ServerHasNoFile",
         Answer::NoFile,
         "",
         kShippedLines,
         {"MarloLogsManager: GameObject: HTTP/1.1 404 Not Found\n",
          "MarloLogsManager: MarloAnalyticsServerController: Package Name: com.marlogames.pounce.json not "
          "Found On "
          "Server\n"},
         true},
        {"ServerUnreachable",
         Answer::Unreachable,
         "",
         kShippedLines,
         {"MarloLogsManager: MarloAnalyticsServerController: Couldn't connect to server"},
         true},
    };
}

class AnalyticsConfigurationRunTest : public AnalyticsRunTest, public testing::WithParamInterface<RunCase> {};

TEST_P(AnalyticsConfigurationRunTest, LinesAndEventsOfTheRun) {
    const RunCase& c = GetParam();
    if (c.answer == Answer::Document) Server().Serve(kDocumentPath, 200, c.document);
    Server().Start();
    const std::string base = c.answer == Answer::Unreachable ? LoopbackServer::RefusingUrl("/MarloAnalytics/")
                                                             : Server().Url("/MarloAnalytics/");

    const ProcessResult result = Run(Against(base, 2));

    ASSERT_EQ(result.exitCode, 0) << result.err;
    ExpectInOrder(result.out, c.outPieces);
    ExpectInOrder(result.err, c.errPieces);
    if (c.answer == Answer::Document) {
        EXPECT_EQ(result.err.find("MarloAnalytics"), std::string::npos) << result.err;
    }
    if (c.answer != Answer::Unreachable) {
        EXPECT_EQ(Server().Targets(), std::vector<std::string>{kDocumentPath});
    }
    if (!c.started) {
        EXPECT_EQ(result.out.find("MarloAnalytics EVENT"), std::string::npos) << result.out;
    }
    const std::vector<Event> events = Untimed(Events());
    ExpectLaunchAndQuit(events, "Flurry", c.started);
    ExpectLaunchAndQuit(events, "EngineAnalytics", c.started);
}

INSTANTIATE_TEST_SUITE_P(AnalyticsRun, AnalyticsConfigurationRunTest, testing::ValuesIn(RunCases()),
                         [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// SIGTERM ends a long run as a quit of the app.

bool LaunchRecorded(const std::string& eventsFile) {
    return ReadFile(eventsFile).find(kLaunch) != std::string::npos;
}

// The quit reached both services once, after the launch, and the store was closed: a clean
// close of the last connection takes the write-ahead log away.
void ExpectQuitCleanly(const ProcessResult& result, const std::vector<Event>& events,
                       const std::string& store) {
    EXPECT_EQ(result.exitCode, 0) << result.err;
    ExpectLaunchAndQuit(events, "Flurry", true);
    ExpectLaunchAndQuit(events, "EngineAnalytics", true);
    EXPECT_EQ(std::count(events.begin(), events.end(), Event{"Flurry", "OnApplicationQuit", true}), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(store));
    EXPECT_FALSE(std::filesystem::exists(store + "-wal")) << "the store was not closed";
}

class QuitSignalRunTest : public AnalyticsRunTest, public testing::WithParamInterface<int> {};

TEST_P(QuitSignalRunTest, TheSignalQuitsCleanlyAndTheQuitIsReported) {
    testing_support::SpawnedProcess process(Headless(1e9).Argv());
    // The launch event shows that the frame loop, with its quit signals, is running.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!LaunchRecorded(EventsFile()) && std::chrono::steady_clock::now() < deadline) {
        ASSERT_FALSE(process.WaitFor(0ms)) << "the run ended on its own";
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(LaunchRecorded(EventsFile())) << "no launch event within 30 s";

    process.Signal(GetParam());
    const std::optional<ProcessResult> result = process.WaitFor(30s);

    ASSERT_TRUE(result) << "still running 30 s after the signal";
    ExpectQuitCleanly(*result, Untimed(Events()), StorePath());
    ExpectInOrder(result->out, {kManager + "MarloAnalytics EVENT: OnApplicationQuit\n"});
}

INSTANTIATE_TEST_SUITE_P(AnalyticsRun, QuitSignalRunTest, testing::Values(SIGTERM, SIGINT, SIGHUP, SIGPIPE),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

// `pounce --headless | head`: once the reader has its lines and goes, the next line the game
// writes finds the pipe closed, and the run ends as on SIGTERM.
TEST_F(AnalyticsRunTest, AReaderOfTheOutputThatGoesAwayQuitsTheRunCleanly) {
    // Paced on the wall clock, with an action that writes a line every half second.
    std::string script;
    for (int second = 1; second <= 60; ++second)
        script += std::to_string(second) + " pause\n" + std::to_string(second) + ".5 resume\n";
    testing_support::HeadlessRun run = Headless(1e9, script);
    run.settings.push_back("headless.wait_for_transfers=false");
    testing_support::SpawnedProcess process(run.Argv(), testing_support::SpawnedProcess::Stdout::Pipe);
    const std::string launch = kManager + "MarloAnalytics EVENT: " + kLaunch + "\n";
    ASSERT_NE(process.ReadStdoutUntil(launch, 30s).find(launch), std::string::npos)
        << "no launch line within 30 s";

    process.CloseStdout();
    const std::optional<ProcessResult> result = process.WaitFor(30s);

    ASSERT_TRUE(result) << "still running 30 s after its output was closed";
    ExpectQuitCleanly(*result, Untimed(Events()), StorePath());
}

}  // namespace
