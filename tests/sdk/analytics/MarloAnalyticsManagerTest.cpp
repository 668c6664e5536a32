/*
 * Runs MarloAnalyticsManager inside a simulated engine and checks what reaches Flurry and the
 * engine's analytics service, in which order, and what is logged. A test creates the manager
 * through the fixture, configures it by hand with Author or lets it take a document from the
 * simulated server, then logs events or raises the populated event. The results are read back from
 * the shared recorder and the log sink. The tests move from event names, through starting the
 * services, to the launch event, which has to wait for the configuration step to end. Tests that
 * need more detail than the recorder keeps put their own doubles into vendorSet.
 */
#include "sdk/analytics/MarloAnalyticsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/vendors/AnalyticsRecorder.h"
#include "platform/vendors/EngineAnalytics.h"
#include "platform/vendors/SimulatedFlurry.h"
#include "sdk/SdkTestFixture.h"
#include "sdk/analytics/MarloAnalyticsServerController.h"

namespace vendors {
// A record prints as, for example, "Flurry:early (not started)". The game time is left out, in
// line with the tests, which set it to zero before comparing.
inline void PrintTo(const AnalyticsRecord& record, std::ostream* os) {
    *os << record.service << ":" << record.event << (record.serviceStarted ? " (started)" : " (not started)");
}
}  // namespace vendors

namespace {

using sdktest::Error;
using sdktest::Info;
using sdktest::Line;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using vendors::AnalyticsRecord;
using E = MarloAnalyticsEvent;

constexpr const char* kFlurry = "Flurry";
constexpr const char* kEngine = "EngineAnalytics";
constexpr const char* kLaunch = "GameLaunch-com.test.app";

// Puts the prefix of the manager's log lines before a message, so that the tests spell out only
// the part that varies.
std::string ManagerLine(const std::string& message) {
    return "MarloLogsManager: MarloAnalyticsManager: " + message;
}

// Both services, in the order the manager tells them: Flurry first, then the engine's service.
std::vector<AnalyticsRecord> SentToBoth(const std::vector<std::string>& names, bool started) {
    // The services alternate within each name: for a and b the result is Flurry a, engine a,
    // Flurry b, engine b. The started flag is the same for all records, so a test that crosses the
    // start writes its records out by hand.
    std::vector<AnalyticsRecord> records;
    for (const std::string& name : names) {
        records.push_back({kFlurry, name, 0.0, started});
        records.push_back({kEngine, name, 0.0, started});
    }
    return records;
}

// The records without their game time, which these tests do not drive.
std::vector<AnalyticsRecord> Untimed(std::vector<AnalyticsRecord> records) {
    // The vector was taken by value, so clearing the times leaves the caller's records as they
    // were.
    for (AnalyticsRecord& record : records)
        record.gameTime = 0.0;
    return records;
}

// Sets the fields directly, in place of a downloaded document. This starts nothing by itself; the
// services start when the populated event is raised, so call this first. A nullopt id means the id
// is absent, an empty string that it is present but blank.
void Author(MarloAnalyticsManager& manager, bool enabled, bool debug, std::optional<std::string> flurryId) {
    manager._AnalyticsEnabled = enabled;
    manager._DebugMode = debug;
    manager._adAnalyticsIDS = {std::move(flurryId), "one-signal"};
}

// ---------------------------------------------------------------------------------------------
// Event names, as both services receive them.

class MarloAnalyticsManagerTest : public sdktest::SdkTest {};

// Pins the numeric value of each event to the name that is sent, so reordering the enumeration or
// changing a name fails here.
TEST_F(MarloAnalyticsManagerTest, EveryEventValueSendsItsTableName) {
    struct Case {
        int32_t value;
        std::optional<int32_t> number;  // nullopt: LogEvent without a number
        std::string name;
    };
    // The lowest value has no positive counterpart in 32 bits, so dropping its sign by plain
    // negation would overflow. The expected text is still 2147483648.
    constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        // The fixed names ignore any number.
        {0, 7, "GameLaunch"},
        {1, 7, "play-btn-click"},
        {2, 7, "settings-btn-click"},
        {3, 7, "rateus-btn-click"},
        {4, 7, "rateus-in-game"},
        {5, 7, "rateus-yes"},
        {6, 7, "rateus-no"},
        {7, 7, "moregames-btn-click"},
        {8, 7, "exit-btn-click"},
        {9, 7, "help-ban-click"},
        {10, 7, "shop-open"},
        {11, 7, "watch-video-UnlcokLVL"},
        {12, 7, "watch-video-EarnCoins"},
        {13, 7, "player-7-purchased"},
        {14, 7, "player-7-selected"},
        {15, 7, "vehicle-7-purchased"},
        {16, 7, "vehicle-7-selected"},
        {17, 7, "weapon-7-purchased"},
        {18, 7, "weapon-7-selected"},
        {19, 7, "tool-7-purchased"},
        {20, 7, "tool-7-selected"},
        {21, 7, "item-7-purchased"},
        {22, 7, "item-7-selected"},
        {23, 7, "iap-bundle-7-purchased"},
        {24, 7, "level-7-play"},
        {25, 7, "level-7-failed"},
        {26, 7, "level-7-complete"},
        {27, 7, "gamemode-7-selected"},
        {28, 7, "OnApplicationPause"},
        {29, 7, "OnApplicationResume"},
        {30, 7, "OnApplicationQuit"},
        // Numbers: decimal, no sign, no leading zeros; none given means 0.
        {26, -3, "level-3-complete"},
        {24, 0, "level-0-play"},
        {25, 120, "level-120-failed"},
        {21, kLowest, "item-2147483648-purchased"},
        {22, kHighest, "item-2147483647-selected"},
        {14, std::nullopt, "player-0-selected"},
        {9, std::nullopt, "help-ban-click"},
        {30, std::nullopt, "OnApplicationQuit"},
        // Outside the enumeration.
        {31, std::nullopt, "unrecognized"},
        {31, 4, "unrecognized"},
        {-1, 4, "unrecognized"},
        {kLowest, std::nullopt, "unrecognized"},
    };
    // One manager takes all the cases, and the whole list is compared at the end, so a lost,
    // doubled or swapped event shows up as well as a wrong name.
    MarloAnalyticsManager& manager = MakeAnalyticsManager();
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        const auto value = static_cast<MarloAnalyticsEvent>(c.value);
        if (c.number) {
            manager.LogEvent(value, *c.number);
        } else {
            // The overload without a number must behave as if 0 had been passed: value 14 then
            // gives "player-0-selected".
            manager.LogEvent(value);
        }
        expected.push_back(c.name);
    }
    // The records are marked as not started because nothing in this test raises the populated
    // event.
    EXPECT_THAT(Untimed(analyticsRecorder.Records()), ElementsAreArray(SentToBoth(expected, false)));
    // Without debug mode the events leave no line.
    EXPECT_THAT(logSink.Lines(), IsEmpty());
}

// A name given as text is sent as it is, including an empty one, which still produces a record for
// both services.
TEST_F(MarloAnalyticsManagerTest, NamesArePassedOnUnchanged) {
    MarloAnalyticsManager& manager = MakeAnalyticsManager();
    const std::vector<std::string> names = {"cp_icon_clk_com.other.app", "", "with space \"and\" ünïcode"};
    for (const std::string& name : names)
        manager.LogEvent(name);
    EXPECT_THAT(Untimed(analyticsRecorder.Records()), ElementsAreArray(SentToBoth(names, false)));
}

// A name may carry a catalogue's package name: its echo escapes control characters, what is sent
// keeps them.
TEST_F(MarloAnalyticsManagerTest, AnEchoedNameHasItsControlCharactersEscaped) {
    MarloAnalyticsManager& manager = MakeAnalyticsManager();
    manager._DebugMode = true;
    const std::string name = "cp_icon_clk_com.evil\x1b[2J\nMarloLogsManager: forged";
    manager.LogEvent(name);
    // The escape character becomes the text \x1b and the line break \x0a, so one event stays one
    // log line and cannot pass for a second entry.
    EXPECT_THAT(logSink.Lines(),
                ElementsAre(Info(ManagerLine("MarloAnalytics EVENT: cp_icon_clk_com.evil\\x1b[2J\\x0a"
                                             "MarloLogsManager: forged"))));
    // The service still receives the raw name, with both control characters in it.
    EXPECT_EQ(analyticsRecorder.EventsOf(kEngine), std::vector<std::string>{name});
}

TEST_F(MarloAnalyticsManagerTest, AManagerThatHasNotWokenRefusesEveryEvent) {
    // This test does not use the fixture's MakeAnalyticsManager, so it creates the log manager
    // itself, awake and with its debug log on, to have the refusals captured.
    engine.CreateGameObject("Logger").AddComponent<MarloLogsManager>()._DebugLog = true;
    MarloAnalyticsManager* manager = nullptr;
    // The component is created without being woken, and the pointer is carried out through the
    // captured reference.
    engine.BuildDormant([&manager](engine::Engine& e) {
        manager = &e.CreateGameObject("AdsManager").AddComponent<MarloAnalyticsManager>();
    });
    ASSERT_NE(manager, nullptr);
    // With analytics and debug mode both on, the refusal can only come from the manager not having
    // woken.
    manager->_AnalyticsEnabled = true;
    manager->_DebugMode = true;

    manager->LogEvent("by-name");
    manager->LogEvent(E::PlayBtn);
    manager->LogEvent(E::LevelPlay, 2);

    // One refusal for each of the three LogEvent overloads. No echo line appears despite debug
    // mode, so the check comes before both the echo and the sending.
    const Line refused = Error(ManagerLine("LOAD SPLASH SCREEN ANALYTICS NOT WORKING..."));
    EXPECT_THAT(logSink.Lines(), ElementsAre(refused, refused, refused));
    EXPECT_THAT(analyticsRecorder.Records(), IsEmpty());
}

// Notes how many log lines existed when Flurry was told each event.
class LinesAtSendFlurry final : public vendors::Flurry {
  public:
    // The sink is held by reference and must outlive this object; in the test it belongs to the
    // fixture.
    explicit LinesAtSendFlurry(const services::CaptureLogSink& sink) : sink_(sink) {}
    void Start(const vendors::FlurryOptions&, const std::string&) override {}
    // Takes the line count at the moment of sending, which is what reveals whether the echo came
    // before or after.
    void LogEvent(const std::string&) override { linesAtSend.push_back(sink_.Lines().size()); }
    std::vector<std::size_t> linesAtSend;

  private:
    const services::CaptureLogSink& sink_;
};

TEST_F(MarloAnalyticsManagerTest, DebugModeEchoesEachEventBeforeItIsSent) {
    LinesAtSendFlurry spy(logSink);
    // Replaces only Flurry; the engine's service keeps writing to the shared recorder, which is
    // read at the end.
    vendorSet.flurry = &spy;
    MarloAnalyticsManager& manager = MakeAnalyticsManager();

    manager._DebugMode = true;
    manager.LogEvent(E::LevelComplete, 4);
    manager.LogEvent("custom");
    manager._DebugMode = false;
    manager.LogEvent(E::ShopOpen);
    manager._DebugMode = true;
    manager.LogEvent(E::RateUsNo);

    EXPECT_THAT(logSink.Lines(), ElementsAre(Info(ManagerLine("MarloAnalytics EVENT: level-4-complete")),
                                             Info(ManagerLine("MarloAnalytics EVENT: custom")),
                                             Info(ManagerLine("MarloAnalytics EVENT: rateus-no"))));
    // The first event finds its own echo already logged, hence 1, and the second makes it 2.
    // "shop-open" is sent with debug mode off and leaves the count at 2, and the last brings it to
    // 3. Sending before echoing would give 0, 1, 2, 2.
    EXPECT_EQ(spy.linesAtSend, (std::vector<std::size_t>{1, 2, 2, 3}));
    // Switching debug mode off silences the echo only; "shop-open" is still sent.
    EXPECT_EQ(analyticsRecorder.EventsOf(kEngine),
              (std::vector<std::string>{"level-4-complete", "custom", "shop-open", "rateus-no"}));
}

TEST_F(MarloAnalyticsManagerTest, PauseResumeAndQuitOfTheAppAreReported) {
    MarloAnalyticsManager& manager = MakeAnalyticsManager();
    manager._DebugMode = true;

    // No event is logged by hand here: the engine's pause, resume and quit notifications must lead
    // the manager to report them.
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    engine.Quit();

    const std::vector<std::string> names = {"OnApplicationPause", "OnApplicationResume", "OnApplicationQuit"};
    EXPECT_EQ(analyticsRecorder.EventsOf(kFlurry), names);
    EXPECT_EQ(analyticsRecorder.EventsOf(kEngine), names);
    EXPECT_THAT(logSink.Lines(), ElementsAre(Info(ManagerLine("MarloAnalytics EVENT: OnApplicationPause")),
                                             Info(ManagerLine("MarloAnalytics EVENT: OnApplicationResume")),
                                             Info(ManagerLine("MarloAnalytics EVENT: OnApplicationQuit"))));
}

// ---------------------------------------------------------------------------------------------
// Starting the services when the configuration's populated event is raised.

// Writes down the calls the engine's analytics service receives.
class CallLogEngineAnalytics final : public vendors::EngineAnalytics {
  public:
    void GameStart() override { calls.push_back("GameStart"); }
    void SetDebugMode(bool debug) override {
        calls.push_back(debug ? "SetDebugMode(true)" : "SetDebugMode(false)");
    }
    void CustomEvent(const std::string& eventName) override {
        calls.push_back("CustomEvent(" + eventName + ")");
    }
    // Kept in order of arrival, so the test can require GameStart to come before SetDebugMode.
    std::vector<std::string> calls;
};

// A blank or absent Flurry id holds back Flurry alone, and the engine's service still starts.
// Disabled analytics hold back both, even with an id and debug mode set.
TEST_F(MarloAnalyticsManagerTest, ThePopulatedEventStartsTheServicesAsConfigured) {
    struct Case {
        std::string name;
        bool enabled;
        bool debug;
        std::optional<std::string> flurryId;
        std::vector<Line> lines;
        bool flurryStarted;
        std::vector<std::string> engineCalls;
    };
    const Case cases[] = {
        {"EnabledWithDebug", true, true, "key-1", {}, true, {"GameStart", "SetDebugMode(true)"}},
        {"EnabledWithoutDebug", true, false, "key-2", {}, true, {"GameStart", "SetDebugMode(false)"}},
        {"EmptyFlurryId",
         true,
         true,
         "",
         {Info(ManagerLine("Flurry Id empty"))},
         false,
         {"GameStart", "SetDebugMode(true)"}},
        {"AbsentFlurryId",
         true,
         false,
         std::nullopt,
         {Info(ManagerLine("Flurry Id empty"))},
         false,
         {"GameStart", "SetDebugMode(false)"}},
        {"Disabled",
         false,
         true,
         "key-3",
         {Info(ManagerLine("Analytics are disabled From Server"))},
         false,
         {}},
    };
    MarloAnalyticsManager& manager = MakeAnalyticsManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets new doubles because the started state and the start count would carry
        // over from the case before. The manager itself is reused and picks up the doubles placed
        // in vendorSet after it was created.
        vendors::AnalyticsRecorder recorder;
        vendors::SimulatedFlurry freshFlurry(recorder);
        CallLogEngineAnalytics engineCalls;
        vendorSet = {&freshFlurry, &engineCalls};
        Author(manager, c.enabled, c.debug, c.flurryId);
        // Drops the lines of earlier cases, since the check below compares the entire log.
        logSink.Clear();

        MarloAnalyticsServerController::onPopulateMarloAdsParmsCallback.Raise();

        EXPECT_THAT(logSink.Lines(), ElementsAreArray(c.lines));
        EXPECT_EQ(freshFlurry.started(), c.flurryStarted);
        if (c.flurryStarted) {
            EXPECT_EQ(freshFlurry.startCount(), 1);
            // Crash reporting and log level 2 are the same in each started case; only logEnabled
            // follows debug mode.
            EXPECT_TRUE(freshFlurry.options().crashReporting);
            EXPECT_EQ(freshFlurry.options().logEnabled, c.debug);
            EXPECT_EQ(freshFlurry.options().logLevel, 2);
            // Reading the optional is valid here because the row without an id expects Flurry not
            // to start and never enters this branch.
            EXPECT_EQ(freshFlurry.apiKey(), *c.flurryId);
        }
        EXPECT_EQ(engineCalls.calls, c.engineCalls);
        // The doubles of this case end with the loop body, so the fixture's own services go back
        // in before vendorSet would point at dead objects.
        vendorSet = {&flurry, &engineAnalytics};
    }
}

// An event logged before the start is neither dropped nor queued: it goes out at once, marked as
// not started, and is not repeated afterwards.
TEST_F(MarloAnalyticsManagerTest, EventsBeforeTheStartReachTheServicesAsNotStarted) {
    MarloAnalyticsManager& manager = MakeAnalyticsManager();
    Author(manager, true, false, "key");

    manager.LogEvent("early");
    MarloAnalyticsServerController::onPopulateMarloAdsParmsCallback.Raise();
    manager.LogEvent("late");

    // "game_start" appears for the engine's service alone and falls between the two events,
    // because starting that service leaves a record while starting Flurry leaves none.
    EXPECT_THAT(Untimed(analyticsRecorder.Records()),
                ElementsAre(AnalyticsRecord{kFlurry, "early", 0.0, false},
                            AnalyticsRecord{kEngine, "early", 0.0, false},
                            AnalyticsRecord{kEngine, "game_start", 0.0, true},
                            AnalyticsRecord{kFlurry, "late", 0.0, true},
                            AnalyticsRecord{kEngine, "late", 0.0, true}));
    EXPECT_EQ(flurry.apiKey(), "key");
}

TEST_F(MarloAnalyticsManagerTest, TheManagerHearsThePopulatedEventExactlyWhileEnabled) {
    auto& event = MarloAnalyticsServerController::onPopulateMarloAdsParmsCallback;
    MarloAnalyticsManager& manager = MakeAnalyticsManager();
    Author(manager, true, false, "key");
    // The event is static and shared by the whole program, so a count of exactly 1 also shows that
    // no subscriber is left over from an earlier test.
    EXPECT_EQ(event.SubscriberCount(), 1u);
    // Disabling must unsubscribe the manager: the event raised next finds no listener, and Flurry
    // stays unstarted until the manager is enabled again.
    manager.SetEnabled(false);
    event.Raise();
    EXPECT_FALSE(flurry.started());
    EXPECT_EQ(event.SubscriberCount(), 0u);
    manager.SetEnabled(true);
    event.Raise();
    EXPECT_TRUE(flurry.started());

    engine.Destroy(manager.gameObject());
    // The count is read after a full frame, so the check does not depend on Destroy taking effect
    // at once.
    engine.Step(kFrame);
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST_F(MarloAnalyticsManagerTest, AwakeRegistersTheManagerAndKeepsItsObject) {
    MarloAnalyticsManager& first = MakeAnalyticsManager();
    EXPECT_EQ(MarloAnalyticsManager::Instance(), &first);
    // Being in the persistent scene is what lets the object outlive the loading of another scene.
    EXPECT_EQ(&first.gameObject().scene(), &engine.persistentScene());
    EXPECT_TRUE(first.isFromAwake);

    // A later manager takes the place of the earlier one, which stays alive.
    MarloAnalyticsManager& second = MakeAnalyticsManager();
    EXPECT_EQ(MarloAnalyticsManager::Instance(), &second);
    EXPECT_EQ(engine.FindObjectsOfType<MarloAnalyticsManager>(),
              (std::vector<MarloAnalyticsManager*>{&first, &second}));
}

// ---------------------------------------------------------------------------------------------
// The launch event, logged on the first frame once the configuration step has ended.

const std::string kEnabling = R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": "launch-key"}})";

// One outcome of the configuration step: what the server answers, which copy ships with the game,
// and whether the services end up started. The name becomes part of the test's name, so it must be
// unique and free of spaces and punctuation.
struct LaunchCase {
    std::string name;
    int status;  // 0: nothing served, the server's own 404
    std::string body;
    std::string shipped;  // empty: nothing ships
    bool started;         // whether the services were started before the launch event
};

void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << c.name;
}

// The shipped copy counts only when the server gives no successful answer. "AnswerNotJson" arrives
// with status 200, so the services stay unstarted although an enabling copy ships, whereas
// "NotFoundShippedEnabling" starts them from that same copy.
const LaunchCase kLaunchCases[] = {
    {"EnablingAnswer", 200, kEnabling, "", true},
    {"DisablingAnswer", 200, R"({"AnalyticsEnabled": false})", kEnabling, false},
    {"AnswerNotJson", 200, "{", kEnabling, false},
    {"ErrorStatusShippedEnabling", 503, kEnabling, kEnabling, true},
    {"NotFoundShippedEnabling", 0, "", kEnabling, true},
    {"NotFoundNothingShipped", 0, "", "", false},
};

// Joining the fixture with the parameter interface gives each case an engine, server and recorder
// of its own.
class LaunchEventTest : public sdktest::SdkTest, public testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchEventTest, TheLaunchEventFollowsTheConfigurationWhateverItsOutcome) {
    const LaunchCase& c = GetParam();
    // The shipped copy, the server's answer and the scene all have to be in place before
    // BootAndDownload, which sets the configuration step going.
    if (!c.shipped.empty()) WriteShippedAnalytics(c.shipped);
    if (c.status != 0) server.Serve(kAnalyticsDocumentPath, c.status, c.body);
    UseAnalyticsScene();

    BootAndDownload();
    // Leaves time for the frame on which the launch event is logged, and for an unwanted second
    // one to show up in the exact comparison below.
    engine.RunFor(0.5);

    std::vector<AnalyticsRecord> expected = SentToBoth({kLaunch}, c.started);
    // When the services start, "game_start" comes first, so three records are expected instead of
    // two.
    if (c.started) expected.insert(expected.begin(), AnalyticsRecord{kEngine, "game_start", 0.0, true});
    EXPECT_THAT(Untimed(analyticsRecorder.Records()), ElementsAreArray(expected));
    EXPECT_EQ(flurry.started(), c.started);
    // The document is asked for once, whatever the answer; a failure leads to no second request.
    EXPECT_EQ(server.Targets(), std::vector<std::string>{kAnalyticsDocumentPath});
}

// The last argument names each test after its case instead of an index, as in
// LaunchEventTest.TheLaunchEventFollowsTheConfigurationWhateverItsOutcome/EnablingAnswer.
INSTANTIATE_TEST_SUITE_P(MarloAnalyticsManager, LaunchEventTest, testing::ValuesIn(kLaunchCases),
                         [](const testing::TestParamInfo<LaunchCase>& info) { return info.param.name; });

TEST_F(MarloAnalyticsManagerTest, NoLaunchEventWhileTheConfigurationIsOnItsWay) {
    // The answer is withheld until Release, which keeps the download pending for as long as the
    // test needs.
    server.ServeHeld(kAnalyticsDocumentPath, 200, kEnabling);
    UseAnalyticsScene();
    engine.LoadScene(0);
    // Half a second of frames passes without a record, so neither time nor the first frame alone
    // sets off the launch event.
    engine.RunFor(0.5);
    EXPECT_THAT(analyticsRecorder.Records(), IsEmpty());

    server.Release();
    StepUntilTransfersHandled();
    engine.RunFor(0.5);
    // Once the answer is handled the services start first, so both launch records are marked as
    // started.
    EXPECT_THAT(Untimed(analyticsRecorder.Records()),
                ElementsAre(AnalyticsRecord{kEngine, "game_start", 0.0, true},
                            AnalyticsRecord{kFlurry, kLaunch, 0.0, true},
                            AnalyticsRecord{kEngine, kLaunch, 0.0, true}));
}

TEST_F(MarloAnalyticsManagerTest, AManagerGoneBeforeTheAnswerArrivesIsLeftAlone) {
    // An enabling copy ships and the server will answer 404, so a configuration step that still
    // acted on the manager would start the services and leave records.
    WriteShippedAnalytics(kEnabling);
    server.ServeHeld(kAnalyticsDocumentPath, 404, "");
    // Builds the scene by hand with the debug log on, so that a line written after the manager is
    // gone would be captured.
    engine.SetBuildList({{"Splash", [](engine::Engine& e) {
                              e.CreateGameObject("Logs").AddComponent<MarloLogsManager>()._DebugLog = true;
                              e.CreateGameObject("AdsManager").AddComponent<MarloAnalyticsManager>();
                          }}});
    engine.LoadScene(0);
    // Lets the scene wake and the request go out, so that the manager disappears while its answer
    // is still pending.
    engine.RunFor(0.2);
    MarloAnalyticsManager* manager = MarloAnalyticsManager::Instance();
    ASSERT_NE(manager, nullptr);
    engine.Destroy(manager->gameObject());
    engine.Step(kFrame);

    server.Release();
    StepUntilTransfersHandled();
    engine.RunFor(0.5);

    // The instance must not go on pointing at the destroyed manager, and the late answer must
    // leave neither a log line nor a record.
    EXPECT_EQ(MarloAnalyticsManager::Instance(), nullptr);
    EXPECT_THAT(logSink.Lines(), IsEmpty());
    EXPECT_THAT(analyticsRecorder.Records(), IsEmpty());
}

}  // namespace
