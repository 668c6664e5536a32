/*
 * Checks what the log helper prints, for which source, and under whose control. The fixture
 * supplies an engine and collected output, and the tests add logger components, flip their
 * `_DebugLog` switch and compare the lines taken since the last look. The helper's calls are
 * static, so the tests also pin down which logger component they obey: the first one found, kept
 * while it lives and replaced once destroyed. The last test does without the fixture, because it
 * needs a process state with no engine at all.
 */
#include "sdk/support/MarloLogsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/SdkTestFixture.h"

namespace {

using sdktest::Error;
using sdktest::Info;
using sdktest::Line;
using testing::ElementsAre;
using testing::IsEmpty;

class MarloLogsManagerTest : public sdktest::SdkTest {
  protected:
    // The returned reference lets a test flip the switch later. It stays usable as long as the
    // engine keeps the game object, so a test that destroys the object must stop using it.
    MarloLogsManager& AddLogger(const std::string& name, bool debugLog) {
        auto& logger = engine.CreateGameObject(name).AddComponent<MarloLogsManager>();
        logger._DebugLog = debugLog;
        return logger;
    }

    // Every kind of source the SDK passes: a component, a scene object and a plain SDK object.
    struct Source {
        // Not owned: it points at objects held by the engine or at the controller's shared
        // instance, so a list of sources must not outlive the test's engine.
        const engine::Object* object;
        // Written out by hand in Sources() instead of being asked from the object, so a wrong type
        // name in a printed line shows up as a difference.
        std::string typeName;
    };
    // Adds a further "AdsManager" object to the engine on each call, so a test that needs the same
    // list twice should keep the result.
    std::vector<Source> Sources(MarloLogsManager& logger) {
        auto& manager = engine.CreateGameObject("AdsManager").AddComponent<MarloAdsManager>();
        return {{&logger, "MarloLogsManager"},
                {&manager, "MarloAdsManager"},
                {&logger.gameObject(), "GameObject"},
                {&AdMediationServerController::Instance(), "AdMediationServerController"}};
    }

    // The order matters to the callers: they match with ElementsAre, which expects the info line
    // first and the error line second.
    void LogOnBothChannels(const engine::Object& source, const std::string& message) {
        MarloLogsManager::DebugLog(source, message);
        MarloLogsManager::DebugLogError(source, message);
    }

    // Takes the pieces by reference and hands them on unconverted, so literals, pointers and
    // string views reach the log calls with their own types and a CountedPiece is not read on the
    // way.
    template <class... Pieces>
    static void LogPiecesOnBothChannels(const engine::Object& source, const Pieces&... pieces) {
        MarloLogsManager::DebugLog(source, pieces...);
        MarloLogsManager::DebugLogError(source, pieces...);
    }
};

// A piece that counts how often its text is read: while nothing is printed, nothing may read it.
struct CountedPiece {
    // A pointer, because the conversion is const and copies of the piece have to add to the same
    // count. The counter must outlive the piece.
    int* reads;
    operator std::string_view() const {
        ++*reads;
        return "counted";
    }
};

TEST_F(MarloLogsManagerTest, WithTheSwitchOnBothOperationsWriteTheSameLineOnTheirOwnChannel) {
    MarloLogsManager& logger = AddLogger("Logs", true);
    for (const Source& source : Sources(logger)) {
        // The empty message must still give a full line ending in ": ", and the one with "{} %s"
        // must come out unchanged, which it would not if the text were used as a format string.
        for (const std::string message : {"Unity Ads ID Empty", "", "a: b {} %s"}) {
            SCOPED_TRACE(source.typeName + " / \"" + message + "\"");
            LogOnBothChannels(*source.object, message);
            const std::string expected = "MarloLogsManager: " + source.typeName + ": " + message;
            EXPECT_THAT(TakeLines(), ElementsAre(Info(expected), Error(expected)));
        }
    }
}

TEST_F(MarloLogsManagerTest, WithTheSwitchOffNothingIsPrintedAndTheSwitchIsReadOnEveryCall) {
    MarloLogsManager& logger = AddLogger("Logs", false);
    // Gathered before the first call, so the scene stays the same while the sources are tried.
    const std::vector<Source> sources = Sources(logger);
    for (const Source& source : sources) {
        SCOPED_TRACE(source.typeName);
        LogOnBothChannels(*source.object, "hidden");
        EXPECT_THAT(TakeLines(), IsEmpty());
    }

    // The same component is switched on and then off again after calls have already been made. A
    // value remembered from the first call would fail one of the two checks that follow.
    logger._DebugLog = true;
    LogOnBothChannels(logger, "shown");
    EXPECT_THAT(TakeLines(), ElementsAre(Info("MarloLogsManager: MarloLogsManager: shown"),
                                         Error("MarloLogsManager: MarloLogsManager: shown")));

    logger._DebugLog = false;
    LogOnBothChannels(logger, "hidden again");
    EXPECT_THAT(TakeLines(), IsEmpty());
}

TEST_F(MarloLogsManagerTest, PiecesAreJoinedIntoTheOneLineOnlyWhileALoggerHasTheSwitchOn) {
    const std::string owned = "PlaceholderName";
    // At 300 characters the message would show a cut if the line were built in a short fixed
    // buffer.
    const std::string beyondSmallBuffer(300, 'x');
    const char* pointer = "pointed: text";
    struct Case {
        const char* name;
        // The pieces differ in number and type from case to case, so each call is wrapped in a
        // function that takes just the source. The lambdas capture the locals above by reference,
        // so those must be declared before the cases and outlive them.
        std::function<void(const engine::Object&)> log;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"literal, string, literal",
         [&](const engine::Object& o) {
             LogPiecesOnBothChannels(o, "ShowInterstitial(): ", owned, " Found");
         },
         "ShowInterstitial(): PlaceholderName Found"},
        {"no separator is added",
         [&](const engine::Object& o) {
             LogPiecesOnBothChannels(o, "a", "b", std::string_view("c"), pointer);
         },
         "abcpointed: text"},
        {"empty pieces", [&](const engine::Object& o) { LogPiecesOnBothChannels(o, "", owned, "", ""); },
         "PlaceholderName"},
        {"all empty", [&](const engine::Object& o) { LogPiecesOnBothChannels(o, "", ""); }, ""},
        {"a temporary and a long piece",
         [&](const engine::Object& o) {
             LogPiecesOnBothChannels(o, std::string("{} %s "), beyondSmallBuffer, " end");
         },
         "{} %s " + beyondSmallBuffer + " end"},
    };
    // Runs the whole table for one source and first checks that DebugLogOn() agrees with what is
    // about to be seen. Lines are taken after each case, so one case cannot hide a missing or
    // extra line of another.
    const auto runAll = [&](const engine::Object& source, bool printed) {
        EXPECT_EQ(MarloLogsManager::DebugLogOn(), printed);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            c.log(source);
            // Here the type name comes from the source itself. For the GameObject source and the
            // second case this gives "MarloLogsManager: GameObject: abcpointed: text".
            const std::string expected =
                "MarloLogsManager: " + std::string(source.TypeName()) + ": " + c.message;
            if (printed) {
                EXPECT_THAT(TakeLines(), ElementsAre(Info(expected), Error(expected)));
            } else {
                EXPECT_THAT(TakeLines(), IsEmpty());
            }
        }
    };

    {
        // Has to come first: once AddLogger() has run, the logger stays in the engine for the rest
        // of the test.
        SCOPED_TRACE("no logger");
        runAll(AdMediationServerController::Instance(), false);
    }
    MarloLogsManager& logger = AddLogger("Logs", false);
    {
        SCOPED_TRACE("switch off");
        runAll(logger, false);
    }
    logger._DebugLog = true;
    for (const Source& source : Sources(logger)) {
        SCOPED_TRACE("switch on, " + source.typeName);
        runAll(*source.object, true);
    }
}

// Covers both reasons for printing nothing, no logger and a logger switched off, before the switch
// goes on. The zero is checked ahead of that, so a read made too early cannot be mistaken for a
// wanted one.
TEST_F(MarloLogsManagerTest, WhileNothingIsPrintedNoPieceIsRead) {
    int reads = 0;
    const CountedPiece piece{&reads};
    LogPiecesOnBothChannels(AdMediationServerController::Instance(), "without a logger ", piece);
    MarloLogsManager& logger = AddLogger("Logs", false);
    LogPiecesOnBothChannels(logger, "switch off ", piece);
    EXPECT_EQ(reads, 0);
    EXPECT_THAT(TakeLines(), IsEmpty());

    logger._DebugLog = true;
    LogPiecesOnBothChannels(logger, "switch on ", piece);
    // One read for the info line and one for the error line. Reading the piece twice per line, say
    // once for its length and once for its text, would give 4.
    EXPECT_EQ(reads, 2);
    EXPECT_THAT(TakeLines(), ElementsAre(Info("MarloLogsManager: MarloLogsManager: switch on counted"),
                                         Error("MarloLogsManager: MarloLogsManager: switch on counted")));
}

TEST_F(MarloLogsManagerTest, OnlyTheSwitchOfTheFirstLoggerFoundGoverns) {
    struct Case {
        bool first;
        bool second;
        bool printed;
    };
    // The two switches are opposite in both cases, so the output tells which logger decided:
    // on/off must print and off/on must not.
    for (const Case& c : {Case{true, false, true}, Case{false, true, false}}) {
        SCOPED_TRACE(std::string("first ") + (c.first ? "on" : "off") + ", second " +
                     (c.second ? "on" : "off"));
        engine::Engine local;  // a fresh world per case, so the shared logger is searched anew
        auto& first = local.CreateGameObject("First").AddComponent<MarloLogsManager>();
        first._DebugLog = c.first;
        auto& second = local.CreateGameObject("Second").AddComponent<MarloLogsManager>();
        second._DebugLog = c.second;

        // Calling through the other component changes nothing: the shared logger decides.
        LogOnBothChannels(second, "x");
        EXPECT_EQ(MarloLogsManager::instance(), &first);
        // Two lines are one per channel. The text itself is checked by the tests above.
        EXPECT_EQ(TakeLines().size(), c.printed ? 2u : 0u);
    }
}

// Tries a scene object and a plain SDK object, since neither source brings a logger with it.
TEST_F(MarloLogsManagerTest, WithoutAnyLoggerCallsReturnAndPrintNothing) {
    engine::GameObject& object = engine.CreateGameObject("NoLogger");
    LogOnBothChannels(object, "lost");
    LogOnBothChannels(AdMediationServerController::Instance(), "lost");
    EXPECT_EQ(MarloLogsManager::instance(), nullptr);
    EXPECT_THAT(TakeLines(), IsEmpty());
}

TEST_F(MarloLogsManagerTest, TheSharedLoggerIsKeptWhileItLivesEvenWhenNoLongerFoundFirst) {
    MarloLogsManager& first = AddLogger("First", true);
    AddLogger("Second", false);
    // More than a check: this lookup settles on the first logger while it is still active. Without
    // it the first search would come after the object is deactivated and would meet the second
    // logger.
    ASSERT_EQ(MarloLogsManager::instance(), &first);

    // A search now would find the second logger, whose switch is off.
    first.gameObject().SetActive(false);
    MarloLogsManager::DebugLog(first, "kept");
    EXPECT_THAT(TakeLines(), ElementsAre(Info("MarloLogsManager: MarloLogsManager: kept")));
}

TEST_F(MarloLogsManagerTest, ADestroyedSharedLoggerIsReplacedByTheNextOneFound) {
    MarloLogsManager& first = AddLogger("First", false);
    MarloLogsManager& second = AddLogger("Second", true);
    // Makes the first logger the shared one before it is destroyed. Its switch is off and the
    // second one's is on, so the later output can only appear if the second has taken over.
    LogOnBothChannels(first.gameObject(), "before");
    EXPECT_THAT(TakeLines(), IsEmpty());

    engine.Destroy(first.gameObject());
    // The destroyed object is gone after this step, and from here on `first` must not be used.
    engine.Step(kFrame);
    LogOnBothChannels(second.gameObject(), "after");
    EXPECT_THAT(TakeLines(), ElementsAre(Info("MarloLogsManager: GameObject: after"),
                                         Error("MarloLogsManager: GameObject: after")));
    EXPECT_EQ(MarloLogsManager::instance(), &second);
}

TEST_F(MarloLogsManagerTest, TheFoundLoggersObjectSurvivesSceneLoads) {
    engine.SetBuildList({{"Splash",
                          [](engine::Engine& e) {
                              // Created by the scene's own build function, so the logger starts
                              // out belonging to "Splash" and would end with it if nothing moved
                              // its object.
                              e.CreateGameObject("Logs").AddComponent<MarloLogsManager>()._DebugLog = true;
                              e.CreateGameObject("Scenery");
                          }},
                         {"Menu", [](engine::Engine& e) { e.CreateGameObject("MenuScenery"); }}});
    engine.LoadScene(0);
    engine.Step(kFrame);
    // The control object: it comes from the same scene as the logger but is not kept. The
    // references are checked ones, which turn false when their object ends, where a plain pointer
    // would dangle.
    const engine::Ref<engine::GameObject> scenery = engine.Find("Scenery");
    ASSERT_TRUE(scenery);
    // Nothing earlier in this test asks for the logger, so this is the lookup that has to happen
    // before "Menu" is loaded.
    const engine::Ref<MarloLogsManager> logger = MarloLogsManager::instance();
    ASSERT_TRUE(logger);

    engine.LoadScene("Menu");
    engine.Step(kFrame);
    EXPECT_FALSE(scenery) << "the load must replace the scene, or the test shows nothing";
    ASSERT_TRUE(logger);
    EXPECT_EQ(&logger->gameObject().scene(), &engine.persistentScene());
    EXPECT_EQ(MarloLogsManager::instance(), logger.Get());
    MarloLogsManager::DebugLog(*logger, "still here");
    EXPECT_THAT(TakeLines(), ElementsAre(Info("MarloLogsManager: MarloLogsManager: still here")));
}

// Sets up the services by hand, because the fixture brings an engine with it. The sink and the
// settings are declared before the scope that installs them, so they outlive it.
TEST(MarloLogsManagerWithoutEngine, CallsReturnAndPrintNothing) {
    services::CaptureLogSink logSink;
    services::Settings settings;
    services::ServiceSet serviceSet;
    serviceSet.log = &logSink;
    serviceSet.settings = &settings;
    services::ScopedServices scoped(serviceSet);
    // Stops the test here if an engine is current, since the checks below would then say nothing
    // about the case in the title.
    ASSERT_EQ(engine::Engine::TryCurrent(), nullptr);

    MarloLogsManager::DebugLog(AdMediationServerController::Instance(), "nowhere");
    MarloLogsManager::DebugLogError(AdMediationServerController::Instance(), "nowhere");
    EXPECT_EQ(MarloLogsManager::instance(), nullptr);
    EXPECT_THAT(logSink.Lines(), IsEmpty());
}

}  // namespace
