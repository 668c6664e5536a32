/*
 * Runs analytics configurations through to their visible effects: log lines, the manager's four
 * fields, the populated event and the start of Flurry. One suite boots the manager against a
 * loopback server and takes each download outcome from a table, including the fall back to the
 * shipped text when no document is served. The other hands texts and parsed documents straight to
 * the controller, without a frame. Both start from authored field values, so a configuration that
 * should write nothing can be told from one that writes. The notification reaches the manager's
 * own handler, which starts Flurry with the ids held at that moment.
 */
#include "sdk/analytics/MarloAnalyticsServerController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/services/Json.h"
#include "sdk/SdkTestFixture.h"
#include "sdk/analytics/MarloAnalyticsManager.h"

namespace {

using sdktest::Error;
using sdktest::Info;
using sdktest::Line;
using sdktest::PopulatedEventCounter;
using testing::AllOf;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Field;
using testing::Matcher;
using testing::StartsWith;

const std::string kManager = "MarloLogsManager: MarloAnalyticsManager: ";
const std::string kController = "MarloLogsManager: MarloAnalyticsServerController: ";
const std::string kObject = "MarloLogsManager: GameObject: ";
const Line kEnabledLine = Info(kManager + "Analytics are enabled From Server Side");
const Line kDisabledLine = Info(kManager + "Analytics are Disabled From Server Side");
// The scene's debug mode is on, so the launch event echoes unless a configuration turned it off.
const Line kLaunchEcho = Info(kManager + "MarloAnalytics EVENT: GameLaunch-com.test.app");

const std::string kShipped =
    R"({"AnalyticsEnabled": true, "DebugMode": false,
        "AnalyticsIDs": {"FlurryID": "shipped-flurry", "OneSignalID": "shipped-signal"}})";

// What the manager holds once the step has ended.
struct Fields {
    bool enabled;
    bool debug;
    // For both ids nullopt means that the applied AnalyticsIDs object had no such key. It is
    // compared as a value of its own, distinct from any text.
    std::optional<std::string> flurryId;
    std::optional<std::string> oneSignalId;
};
// As authored with the scene, for every case below.
const Fields kAuthored{true, true, "authored-flurry", "authored-signal"};
// Mirrors the values inside kShipped, so the two must change together.
const Fields kFromShipped{true, false, "shipped-flurry", "shipped-signal"};
// The result of applying a text that does not parse, or of shipping none: the authored values are
// overwritten, not kept.
const Fields kEmpty{false, false, "", ""};

void Author(MarloAnalyticsManager& manager, const Fields& fields) {
    manager._AnalyticsEnabled = fields.enabled;
    manager._DebugMode = fields.debug;
    // Positional: the Flurry id comes first and the OneSignal id second, as ExpectFields reads
    // them back.
    manager._adAnalyticsIDS = {fields.flurryId, fields.oneSignalId};
}

// Uses EXPECT throughout, so one run reports every field that differs and not just the first.
void ExpectFields(const MarloAnalyticsManager& manager, const Fields& expected) {
    EXPECT_EQ(manager._AnalyticsEnabled, expected.enabled);
    EXPECT_EQ(manager._DebugMode, expected.debug);
    EXPECT_EQ(manager._adAnalyticsIDS._FlurryID, expected.flurryId);
    EXPECT_EQ(manager._adAnalyticsIDS._OneSignalID, expected.oneSignalId);
}

// Takes head by value and appends to that copy, so shared lists such as kShippedApplied stay
// unchanged. The order counts, because the result is matched element by element against the log.
std::vector<Matcher<Line>> Concat(std::vector<Matcher<Line>> head, const std::vector<Matcher<Line>>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// ---------------------------------------------------------------------------------------------
// Download outcomes, through the manager's first frame against the loopback server.

struct DownloadCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    std::string name;
    bool refused = false;
    int status = 0;  // 0: nothing served, the server's own 404
    std::string body = "";
    std::optional<std::string> shipped = kShipped;  // nullopt: nothing ships
    std::vector<Matcher<Line>> lines = {};
    Fields fields = kAuthored;
    // How often the populated event is raised. A document that does not enable analytics leaves it
    // at 0.
    int events = 0;
    std::optional<std::string> flurryKey = std::nullopt;  // the key Flurry was started with, if started
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the struct as raw bytes.
void PrintTo(const DownloadCase& c, std::ostream* os) {
    *os << c.name;
}

const Line kNotFoundLine = Error(kController + "Package Name: com.test.app.json not Found On Server");
// Builds the two errors a failed status leaves, in log order: the status line, then the
// controller's own. "404 Not Found" gives "HTTP/1.1 404 Not Found" followed by kNotFoundLine.
std::vector<Matcher<Line>> NotFound(const std::string& status) {
    return {Error(kObject + "HTTP/1.1 " + status), kNotFoundLine};
}
// The shipped enabling copy applied: its debug mode is off, so the launch does not echo.
const std::vector<Matcher<Line>> kShippedApplied = {Info(kManager + "jsonString: " + kShipped), kEnabledLine};

// Has no AnalyticsIDs at all, which is not the same as an empty AnalyticsIDs object: here the ids
// already held survive and an error is logged, yet the event is still raised and Flurry starts
// with the held id.
const std::string kNoIds = R"({"AnalyticsEnabled": true, "DebugMode": false})";
const std::string kEmptyFlurry =
    R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": "", "OneSignalID": "s"}})";
// The top-level "Flurry" key is a decoy: the id has to come from inside AnalyticsIDs. The raw
// string also holds a real line break, which the expected log line has to show escaped.
const std::string kServerDocument =
    R"({"AnalyticsEnabled": true, "DebugMode": true, "Flurry": "ignored",
        "AnalyticsIDs": {"FlurryID": "server-flurry", "OneSignalID": "server-signal"}})";
// The document's line break as its body line shows it: one line in the log whatever the server sent.
const std::string kServerDocumentLine =
    R"({"AnalyticsEnabled": true, "DebugMode": true, "Flurry": "ignored",\x0a        "AnalyticsIDs": )"
    R"({"FlurryID": "server-flurry", "OneSignalID": "server-signal"}})";
// Its debug mode and Flurry id both differ from the authored ones, so a write that should not
// happen would show in the fields, and the launch echo would vanish as well.
const std::string kServerDisabling =
    R"({"AnalyticsEnabled": false, "DebugMode": false, "AnalyticsIDs": {"FlurryID": "server-flurry"}})";

// The shipped text is used only when no document was obtained: an error status or a refused
// connection. A 200 answer is final even if it is broken or disabling, so those cases expect no
// jsonString line and keep the authored fields. The table is built during static initialisation,
// in order of definition, so the constants it uses must stay above it.
const DownloadCase kDownloadCases[] = {
    {.name = "NotFound",
     .lines = Concat(NotFound("404 Not Found"), kShippedApplied),
     .fields = kFromShipped,
     .events = 1,
     .flurryKey = "shipped-flurry"},
    {.name = "ErrorStatusBodyIsIgnored",
     .status = 500,
     .body = kServerDocument,
     .lines = Concat(NotFound("500 Internal Server Error"), kShippedApplied),
     .fields = kFromShipped,
     .events = 1,
     .flurryKey = "shipped-flurry"},
    {.name = "Refused",
     .refused = true,
     .lines = Concat({AllOf(Field(&Line::level, services::LogLevel::Error),
                            Field(&Line::text, StartsWith(kController + "Couldn't connect to server")))},
                     kShippedApplied),
     .fields = kFromShipped,
     .events = 1,
     .flurryKey = "shipped-flurry"},
    {.name = "BodyNotJson",
     .status = 200,
     .body = R"({"AnalyticsEnabled": true,)",
     .lines = {Info(kObject + R"(AllJsonData: {"AnalyticsEnabled": true,)"),
               Error(kObject + "Error in json response format"), kLaunchEcho},
     .fields = kAuthored},
    {.name = "EmptyObject",
     .status = 200,
     .body = "{}",
     .lines = {Info(kObject + "AllJsonData: {}"), kDisabledLine, kLaunchEcho},
     .fields = kAuthored},
    {.name = "DisablingAnswerWritesNothing",
     .status = 200,
     .body = kServerDisabling,
     .lines = {Info(kObject + "AllJsonData: " + kServerDisabling), kDisabledLine, kLaunchEcho},
     .fields = kAuthored},
    {.name = "EnablingAnswer",
     .status = 200,
     .body = kServerDocument,
     .lines = {Info(kObject + "AllJsonData: " + kServerDocumentLine), kEnabledLine, kLaunchEcho},
     .fields = {true, true, "server-flurry", "server-signal"},
     .events = 1,
     .flurryKey = "server-flurry"},
    {.name = "EnablingWithoutIdsKeepsTheHeldIds",
     .status = 200,
     .body = kNoIds,
     .lines = {Info(kObject + "AllJsonData: " + kNoIds), kEnabledLine,
               Error(kController + "Error in json response format")},
     .fields = {true, false, "authored-flurry", "authored-signal"},
     .events = 1,
     .flurryKey = "authored-flurry"},
    {.name = "EmptyFlurryIdSkipsFlurryAndAbsentDebugModeKeepsTheAuthoredOne",
     .status = 200,
     .body = kEmptyFlurry,
     .lines = {Info(kObject + "AllJsonData: " + kEmptyFlurry), kEnabledLine,
               Info(kManager + "Flurry Id empty"), kLaunchEcho},
     .fields = {true, true, "", "s"},
     .events = 1},
    {.name = "NothingShipped",
     .shipped = std::nullopt,
     .lines = Concat(NotFound("404 Not Found"), {Info(kManager + "jsonString: ")}),
     .fields = kEmpty},
    {.name = "ShippedNotJson",
     .shipped = "AnalyticsEnabled: true",
     .lines = Concat(NotFound("404 Not Found"), {Info(kManager + "jsonString: AnalyticsEnabled: true")}),
     .fields = kEmpty},
    {.name = "ShippedEmptyObject",
     .shipped = "{}",
     .lines =
         Concat(NotFound("404 Not Found"), {Info(kManager + "jsonString: {}"), kDisabledLine, kLaunchEcho}),
     .fields = kAuthored},
};

class AnalyticsDownloadOutcomeTest : public sdktest::SdkTest,
                                     public testing::WithParamInterface<DownloadCase> {};

// Everything the first frame reads is put in place before BootAndDownload: the shipped file, the
// base URL, the served answer, the event counter and the scene. A counter made after the boot
// would miss the notification.
TEST_P(AnalyticsDownloadOutcomeTest, LinesFieldsAndNotification) {
    const DownloadCase& c = GetParam();
    if (c.shipped) WriteShippedAnalytics(*c.shipped);
    MarloAnalyticsServerController& controller = MarloAnalyticsServerController::Instance();
    // Points the controller away from the listening server, which is why no request target is
    // expected below for this case.
    if (c.refused) controller.baseURL = server.RefusingUrl("/MarloAnalytics/");
    if (c.status != 0) server.Serve(kAnalyticsDocumentPath, c.status, c.body);
    PopulatedEventCounter events(MarloAnalyticsServerController::onPopulateMarloAdsParmsCallback);
    UseAnalyticsScene([](MarloAnalyticsManager& manager) { Author(manager, kAuthored); });

    BootAndDownload();
    // Runs on a little after the download, so that a late extra line, request or event would still
    // break the exact comparisons below.
    engine.RunFor(0.2);

    EXPECT_THAT(logSink.Lines(), ElementsAreArray(c.lines));
    EXPECT_EQ(controller.packagesURL, "com.test.app.json");
    EXPECT_EQ(server.Targets(),
              c.refused ? std::vector<std::string>{} : std::vector<std::string>{kAnalyticsDocumentPath});
    const MarloAnalyticsManager* manager = MarloAnalyticsManager::Instance();
    // Fatal, because the manager is dereferenced on the next line.
    ASSERT_NE(manager, nullptr);
    ExpectFields(*manager, c.fields);
    EXPECT_EQ(events.count(), c.events);
    EXPECT_EQ(flurry.started(), c.flurryKey.has_value());
    // The key is compared only where a start is expected; the line above already covers the cases
    // where Flurry must stay off.
    if (c.flurryKey) {
        EXPECT_EQ(flurry.apiKey(), *c.flurryKey);
    }
    // The launch event goes out once, whatever the outcome.
    EXPECT_EQ(analyticsRecorder.EventsOf("Flurry"), std::vector<std::string>{"GameLaunch-com.test.app"});
}

// Uses the case name in place of an index, so a failure reads as
// LinesFieldsAndNotification/BodyNotJson, for example.
INSTANTIATE_TEST_SUITE_P(MarloAnalyticsServerController, AnalyticsDownloadOutcomeTest,
                         testing::ValuesIn(kDownloadCases),
                         [](const testing::TestParamInfo<DownloadCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Applying a text or a document directly, on a manager that has had no frame.

class AnalyticsApplyTest : public sdktest::SdkTest {
  protected:
    // Clears the log as well as the fields, so that each pass of a loop is judged by its own lines
    // alone.
    void Reset(const Fields& fields) {
        Author(manager, fields);
        logSink.Clear();
    }

    // The base fixture is fully constructed before this initialiser runs, so its
    // MakeAnalyticsManager can be called here.
    MarloAnalyticsManager& manager = MakeAnalyticsManager();
    MarloAnalyticsServerController& controller = MarloAnalyticsServerController::Instance();
};

// Unparseable text resets the fields silently: no event is raised and nothing is logged. The
// jsonString line of the download cases carries the manager's prefix, so it is not expected from
// this direct call.
TEST_F(AnalyticsApplyTest, AShippedTextThatIsNoDocumentAppliesTheEmptyConfiguration) {
    const std::string texts[] = {"", "not json", R"({"AnalyticsEnabled": true)", "[1,"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Reset(kAuthored);
        PopulatedEventCounter events(MarloAnalyticsServerController::onPopulateMarloAdsParmsCallback);

        controller.populateMarloAnalyticsParamsFromFile(text, manager);

        EXPECT_THAT(logSink.Lines(), testing::IsEmpty());
        ExpectFields(manager, kEmpty);
        EXPECT_EQ(events.count(), 0);
    }
}

TEST_F(AnalyticsApplyTest, OnlyAnEnablingDocumentWritesTheFields) {
    struct Case {
        std::string document;
        Fields before;
        Fields after;
        bool raised;
    };
    // Three rules meet here. An absent DebugMode keeps the held value, but an id absent from a
    // present AnalyticsIDs becomes nullopt, even over an authored one. An array is not an enabling
    // document, although the object inside it says true.
    const Case cases[] = {
        {R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": "f"}})",
         kEmpty,
         {true, false, "f", std::nullopt},
         true},
        {R"({"AnalyticsEnabled": true, "DebugMode": false, "AnalyticsIDs": {}})",
         kAuthored,
         {true, false, std::nullopt, std::nullopt},
         true},
        {R"({"AnalyticsEnabled": true, "DebugMode": true, "AnalyticsIDs": {"OneSignalID": "o"}})",
         kEmpty,
         {true, true, std::nullopt, "o"},
         true},
        {R"({"AnalyticsEnabled": false, "DebugMode": true, "AnalyticsIDs": {"FlurryID": "f"}})", kEmpty,
         kEmpty, false},
        {R"({"DebugMode": true, "AnalyticsIDs": {"FlurryID": "f"}})", kAuthored, kAuthored, false},
        {R"([{"AnalyticsEnabled": true}])", kEmpty, kEmpty, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        Reset(c.before);
        // Made anew in each pass, so the count belongs to this document only.
        PopulatedEventCounter events(MarloAnalyticsServerController::onPopulateMarloAdsParmsCallback);
        const auto document = services::JsonValue::Parse(c.document);
        ASSERT_TRUE(document) << "the test's own document must parse";

        controller.populateMarloAnalyticsParamsFromResponse(*document, manager);

        ExpectFields(manager, c.after);
        EXPECT_EQ(events.count(), c.raised ? 1 : 0);
        // Asks only that the line is present, since applying a document can log more: the download
        // case with an empty Flurry id adds a line after the enabled one.
        EXPECT_THAT(logSink.Lines(), testing::Contains(c.raised ? kEnabledLine : kDisabledLine));
    }
}

// No frame is stepped between the call and the checks, so Flurry can only have been started by a
// handler that ran inside the call.
TEST_F(AnalyticsApplyTest, SubscribersRunBeforeTheApplyStepReturns) {
    const auto document =
        services::JsonValue::Parse(R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": "k"}})");
    ASSERT_TRUE(document);
    controller.populateMarloAnalyticsParamsFromResponse(*document, manager);
    // The manager's own handler started Flurry with the ids just written.
    EXPECT_TRUE(flurry.started());
    EXPECT_EQ(flurry.apiKey(), "k");
    EXPECT_THAT(logSink.Lines(), ElementsAre(kEnabledLine));
}

}  // namespace
