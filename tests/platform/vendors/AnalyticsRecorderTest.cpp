/*
 * Checks that analytics events sent through the simulated services end up in a recorder, in order,
 * with the game time and whether the service had been started. Records are kept in memory, and
 * when a file name is given they are also appended to that file as one JSON line each.
 * ReadEventsFile turns such a file back into records, so that memory and file can be compared
 * directly. The last tests cover running without a file and with files that cannot be opened or
 * written, where the records in memory must survive and the failure is logged once.
 */
#include "platform/vendors/AnalyticsRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/services/Json.h"
#include "platform/services/Services.h"
#include "platform/vendors/SimulatedEngineAnalytics.h"
#include "platform/vendors/SimulatedFlurry.h"
#include "support/TempDir.h"

namespace vendors {
// GoogleTest finds this through the namespace of its argument, so it has to stay in vendors. A
// record in a failure message then reads like "Flurry:before@0 (not started)" instead of raw
// bytes.
inline void PrintTo(const AnalyticsRecord& record, std::ostream* os) {
    *os << record.service << ":" << record.event << "@" << record.gameTime
        << (record.serviceStarted ? " (started)" : " (not started)");
}
}  // namespace vendors

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using vendors::AnalyticsRecord;
using vendors::AnalyticsRecorder;

class AnalyticsRecorderTest : public testing::Test {
  protected:
    AnalyticsRecorderTest() { serviceSet.log = &logSink; }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices{serviceSet};
    testing_support::TempDir dir;
};

// Each line of the events file read back as a record; a line that is no such record fails.
std::vector<AnalyticsRecord> ReadEventsFile(const std::string& path) {
    std::vector<AnalyticsRecord> records;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const auto value = services::JsonValue::Parse(line);
        // Exactly four members are required, so a key added to the file format fails here until
        // this reader and the record are changed too. The bad line is skipped, which also makes
        // the record count come out short.
        if (!value || !value->IsObject() || value->Size() != 4) {
            ADD_FAILURE() << "not an event record: " << line;
            continue;
        }
        const auto member = [&](const char* key) { return value->Find(key).value_or(services::JsonValue()); };
        // The order follows the fields of AnalyticsRecord. A missing member, or one of the wrong
        // kind, becomes "?" or -1, values the tests do not write, so the later comparison fails; a
        // bad "started" reads as false.
        records.push_back({member("service").AsString().value_or("?"),
                           member("event").AsString().value_or("?"), member("time").AsNumber().value_or(-1.0),
                           member("started").AsBool().value_or(false)});
    }
    return records;
}

TEST_F(AnalyticsRecorderTest, TheSimulatedServicesRecordEveryEventWithItsStartedState) {
    AnalyticsRecorder recorder;
    vendors::SimulatedFlurry flurry(recorder);
    vendors::SimulatedEngineAnalytics engineAnalytics(recorder);

    // Events sent before the service starts are not dropped; they are recorded with the started
    // flag false.
    flurry.LogEvent("before");
    engineAnalytics.CustomEvent("before");
    flurry.Start({.crashReporting = true, .logEnabled = false, .logLevel = 2}, "key");
    // GameStart records an event of its own, already marked as started. Starting Flurry and
    // switching the debug mode leave no record, which the exact list below confirms.
    engineAnalytics.GameStart();
    engineAnalytics.SetDebugMode(true);
    flurry.LogEvent("after");
    engineAnalytics.CustomEvent("after");

    // Records of both services form one sequence in the order of the calls. The times are 0
    // because no engine exists in this test.
    EXPECT_THAT(recorder.Records(), ElementsAre(AnalyticsRecord{"Flurry", "before", 0.0, false},
                                                AnalyticsRecord{"EngineAnalytics", "before", 0.0, false},
                                                AnalyticsRecord{"EngineAnalytics", "game_start", 0.0, true},
                                                AnalyticsRecord{"Flurry", "after", 0.0, true},
                                                AnalyticsRecord{"EngineAnalytics", "after", 0.0, true}));
    EXPECT_EQ(recorder.EventsOf("Flurry"), (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(recorder.EventsOf("EngineAnalytics"),
              (std::vector<std::string>{"before", "game_start", "after"}));
    EXPECT_THAT(recorder.EventsOf("Nobody"), IsEmpty());
    EXPECT_TRUE(engineAnalytics.debugMode());
    EXPECT_EQ(flurry.apiKey(), "key");
}

TEST_F(AnalyticsRecorderTest, RecordsCarryTheScaledGameTime) {
    AnalyticsRecorder recorder;
    // With no engine alive the recorder falls back to time 0 instead of failing.
    recorder.Record("Flurry", "no-engine", false);
    {
        engine::Engine engine;
        // One second in steps of 0.25 is four frames, and 0.25 is exact in binary, so no rounding
        // error builds up.
        engine.RunFor(1.0, 0.25);
        recorder.Record("Flurry", "after-a-second", true);
        // With a time scale of 0 another second of frames runs but game time stands still, so the
        // third record must carry 1.0 again, not 2.0.
        engine.clock().timeScale = 0.0;
        engine.RunFor(1.0, 0.25);
        recorder.Record("Flurry", "paused-second", true);
    }
    ASSERT_EQ(recorder.Records().size(), 3u);
    EXPECT_EQ(recorder.Records()[0].gameTime, 0.0);
    EXPECT_DOUBLE_EQ(recorder.Records()[1].gameTime, 1.0);
    EXPECT_DOUBLE_EQ(recorder.Records()[2].gameTime, 1.0);
}

TEST_F(AnalyticsRecorderTest, TheEventsFileGetsOneJsonLinePerEventAppended) {
    const std::string path = dir.File("events.jsonl");
    // The stream is a temporary that closes at the end of the statement, so the line is on disk
    // before the recorder opens the file. It stands for an earlier run and must survive, which
    // proves the file is appended to and not cut.
    std::ofstream(path) << R"({"service":"Flurry","event":"earlier run","time":9,"started":true})" << '\n';
    std::vector<AnalyticsRecord> written;
    {
        AnalyticsRecorder recorder(path);
        engine::Engine engine;
        engine.RunFor(0.5, 0.25);
        // The name holds a quote, a backslash, a line break and letters outside ASCII. An
        // unescaped line break would split the record in two and spoil the one-line-per-event
        // format.
        recorder.Record("Flurry", "quote \" back\\slash\nnew line ünï", false);
        recorder.Record("EngineAnalytics", "", true);
        // Copied because the recorder ends with this block, while the comparison with the file
        // comes after it.
        written = recorder.Records();
        // Each record is in the file as soon as it is made, before the recorder ends.
        EXPECT_EQ(ReadEventsFile(path).size(), 3u);
    }
    const auto fromFile = ReadEventsFile(path);
    ASSERT_EQ(fromFile.size(), 3u);
    EXPECT_EQ(fromFile[0], (AnalyticsRecord{"Flurry", "earlier run", 9.0, true}));
    EXPECT_EQ(fromFile[1], written[0]);
    EXPECT_EQ(fromFile[2], written[1]);
    EXPECT_DOUBLE_EQ(fromFile[1].gameTime, 0.5);
    EXPECT_THAT(logSink.Lines(), IsEmpty());
}

TEST_F(AnalyticsRecorderTest, NoFileOrAnEmptyNameWritesNothing) {
    // An absent name and an empty one must behave alike: both mean memory only, with no attempt to
    // open a file and so no error in the log.
    for (const std::optional<std::string>& file :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        AnalyticsRecorder recorder(file);
        recorder.Record("Flurry", "kept", false);
        EXPECT_EQ(recorder.EventsOf("Flurry"), std::vector<std::string>{"kept"});
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    EXPECT_THAT(logSink.Lines(), IsEmpty());
}

// Each way the events file can fail is said once, with the system's reason, and recording goes on
// in memory: at open (a folder, a missing folder, a FIFO nobody reads) or at the first write that
// fails (a full disk).
TEST_F(AnalyticsRecorderTest, AnEventsFileThatFailsIsReportedOnceWithItsReason) {
    // Opening a FIFO for writing normally waits until someone reads it, which would hang the
    // program. The expected "No such device or address" is what a non-blocking open gives when
    // there is no reader.
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    // The first three paths fail when opened. /dev/full opens normally and refuses the write,
    // which is why its message says "write to" and adds what happens to later events.
    const struct {
        std::string path;
        std::string line;
    } cases[] = {
        {dir.Path().string(),
         "analytics: cannot append to the events file '" + dir.Path().string() + "': Is a directory"},
        {dir.File("gone/events.jsonl"), "analytics: cannot append to the events file '" +
                                            dir.File("gone/events.jsonl") + "': No such file or directory"},
        {dir.File("fifo"),
         "analytics: cannot append to the events file '" + dir.File("fifo") + "': No such device or address"},
        {"/dev/full",
         "analytics: cannot write to the events file '/dev/full': No space left on device; later "
         "events are kept in memory only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The sink is shared by all cases, so it is emptied to leave just this case's line for the
        // exact match below.
        logSink.Clear();
        AnalyticsRecorder recorder(c.path);
        // Five events against one expected log line show that the failure is not repeated for each
        // event, and the count of five shows that none was lost from memory.
        for (int i = 0; i < 5; ++i)
            recorder.Record("Flurry", "kept-" + std::to_string(i), false);
        EXPECT_EQ(recorder.EventsOf("Flurry").size(), 5u);
        EXPECT_THAT(logSink.Lines(),
                    ElementsAre(services::CaptureLogSink::Line{services::LogLevel::Error, c.line}));
    }
}

}  // namespace
