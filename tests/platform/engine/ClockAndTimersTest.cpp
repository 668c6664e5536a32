// The game clock, fixed steps and Invoke timers.
#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;
using ClockTest = EngineTest;
using InvokeTest = EngineTest;

// The 1-based frame, counted from the next Step, in which `line` was first recorded;
// 0 when it never was within `maxFrames`.
int FrameOf(engine::Engine& engine, const std::string& line, double frame, int maxFrames) {
    for (int i = 1; i <= maxFrames; ++i) {
        // Clearing before each Step makes the count below cover this frame alone, and drops a line
        // recorded before the call.
        Log().clear();
        engine.Step(frame);
        if (CountOf(Log(), line) > 0) return i;
    }
    return 0;
}

// The text is taken by value, so the coroutine's frame holds its own copy. A reference could
// outlive the caller's string by the time the wait ends.
engine::Routine WaitThenRecord(double seconds, std::string line) {
    co_await engine::WaitForSeconds(seconds);
    Record(line);
}

TEST_F(ClockTest, FixedStepsFollowScaledTime) {
    struct Case {
        double timeScale;
        double frame;
        int frames;
        int fixedSteps;
    };
    // The expected count is the scaled time divided by a fixed step of 0.02. For example, 100
    // frames of 0.02 at half speed make 1 second, so 50 steps; 60 frames of 1/60 at double speed
    // make 2 seconds, so 100. Frames of 0.01 are shorter than a step, so ten of them give 5.
    const Case cases[] = {
        {1.0, 0.02, 50, 50}, {0.5, 0.02, 100, 50}, {1.0, 0.05, 20, 50}, {2.0, 1.0 / 60.0, 60, 100},
        {1.0, 0.01, 10, 5},  {0.0, 0.02, 30, 0},   {1.0, 1.0, 1, 16},  // a stalled frame counts as
                                                                       // maximumDeltaTime only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timeScale " << c.timeScale << ", frame " << c.frame);
        // A new engine for each case starts with no fixed time carried over and with the default
        // clock settings.
        engine::Engine local;
        local.CreateGameObject("A").AddComponent<Recorder>();
        local.clock().timeScale = c.timeScale;
        int physicsSteps = 0;
        local.SetPhysicsStep([&](double dt) {
            ++physicsSteps;
            EXPECT_DOUBLE_EQ(dt, local.clock().fixedDeltaTime);
        });
        // The recording is shared by all engines, so the lines of the case before must go first.
        Log().clear();
        for (int i = 0; i < c.frames; ++i)
            local.Step(c.frame);
        EXPECT_EQ(CountOf(Log(), "A.FixedUpdate"), c.fixedSteps);
        // The physics step runs once for each fixed step, also when one frame holds several or
        // none.
        EXPECT_EQ(physicsSteps, c.fixedSteps);
        EXPECT_EQ(CountOf(Log(), "A.Update"), c.frames);
    }
}

// One frame of 0.04 at half speed is 0.02 of game time, which holds two fixed steps of 0.01. The
// same deltaTime reads 0.01 inside those steps and 0.02 in Update.
TEST_F(ClockTest, DeltaTimeIsScaledInUpdateAndFixedInsideFixedUpdate) {
    LoadOnly([](engine::Engine& e) { e.CreateGameObject("A").AddComponent<Recorder>(); });
    engine.clock().timeScale = 0.5;
    engine.clock().fixedDeltaTime = 0.01;
    std::vector<double> fixedDeltas;
    double updateDelta = -1;
    double physicsDelta = -1;
    On("A.FixedUpdate", [&](engine::Component&) { fixedDeltas.push_back(engine::Time().deltaTime); });
    On("A.Update", [&](engine::Component&) { updateDelta = engine::Time().deltaTime; });
    engine.SetPhysicsStep([&](double) { physicsDelta = engine::Time().deltaTime; });
    // Loading may already have moved the clock, so the test compares differences rather than
    // totals.
    const double timeBefore = engine.clock().time;
    const double unscaledBefore = engine.clock().unscaledTime;

    engine.Step(0.04);
    EXPECT_EQ(fixedDeltas, (std::vector<double>{0.01, 0.01}));
    EXPECT_DOUBLE_EQ(physicsDelta, 0.01);
    EXPECT_DOUBLE_EQ(updateDelta, 0.02);
    EXPECT_DOUBLE_EQ(engine.clock().time - timeBefore, 0.02);
    EXPECT_DOUBLE_EQ(engine.clock().unscaledTime - unscaledBefore, 0.04);
    EXPECT_DOUBLE_EQ(engine.clock().unscaledDeltaTime, 0.04);
}

TEST_F(ClockTest, TimeScaleZeroFreezesTimersRoutinesFixedStepsAndDelayedDestroysButNotUpdate) {
    LoadOnly([](engine::Engine& e) {
        e.CreateGameObject("A").AddComponent<Recorder>();
        e.CreateGameObject("Doomed").AddComponent<Recorder>();
    });
    Recorder& a = *engine.Find("A")->GetComponent<Recorder>();
    // A timer, a coroutine and a delayed destroy all wait for the same 0.1 seconds of game time,
    // so one run of frames can check them together.
    a.Invoke("Ping", 0.1);
    a.StartCoroutine(WaitThenRecord(0.1, "routine resumed"));
    engine.Destroy(*engine.Find("Doomed"), 0.1);
    std::vector<double> updateDeltas;
    On("A.Update", [&](engine::Component&) { updateDeltas.push_back(engine::Time().deltaTime); });
    engine.clock().timeScale = 0.0;
    TakeLog();

    for (int i = 0; i < 50; ++i)
        engine.Step(kFrame);
    const Lines frozen = TakeLog();
    EXPECT_EQ(CountOf(frozen, "A.Update"), 50);
    // Update still runs in each of the 50 frames, but with a delta of zero.
    EXPECT_EQ(updateDeltas, std::vector<double>(50, 0.0));
    for (const char* line : {"A.FixedUpdate", "A.Ping", "routine resumed", "Doomed.OnDestroy"}) {
        EXPECT_EQ(CountOf(frozen, line), 0) << line;
    }
    EXPECT_NE(engine.Find("Doomed"), nullptr);

    engine.clock().timeScale = 1.0;
    // Six frames take game time past the 0.1 seconds. Nothing was lost while the clock stood
    // still, so each wait ends exactly once.
    for (int i = 0; i < 6; ++i)
        engine.Step(kFrame);
    const Lines resumed = TakeLog();
    for (const char* line : {"A.Ping", "routine resumed", "Doomed.OnDestroy"}) {
        EXPECT_EQ(CountOf(resumed, line), 1) << line;
    }
    EXPECT_EQ(engine.Find("Doomed"), nullptr);
}

TEST_F(InvokeTest, RunsOnceAfterItsDelayOfGameTime) {
    struct Case {
        double frame;
        double seconds;
        double timeScale;
        int frameOfCall;
    };
    // Frames of 0.1 and 1/60 do not sum to exact multiples in binary; the timer still lands on
    // the frame whose clock reaches its delay, as the fixed steps do.
    const Case cases[] = {
        {0.25, 1.0, 1.0, 4}, {0.25, 0.0, 1.0, 1},        {0.25, 1.0, 0.5, 8},
        {0.1, 1.0, 1.0, 10}, {1.0 / 60.0, 0.5, 1.0, 30}, {1.0 / 60.0, 1.0, 1.0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "frame " << c.frame << ", delay " << c.seconds << ", scale " << c.timeScale);
        engine::Engine local;
        Recorder& a = local.CreateGameObject("A").AddComponent<Recorder>();
        local.clock().timeScale = c.timeScale;
        a.Invoke("Ping", c.seconds);
        EXPECT_EQ(FrameOf(local, "A.Ping", c.frame, 200), c.frameOfCall);
        Log().clear();
        // Twenty more frames show that the timer is gone once it has run.
        for (int i = 0; i < 20; ++i)
            local.Step(c.frame);
        EXPECT_EQ(CountOf(Log(), "A.Ping"), 0) << "ran more than once";
    }
}

TEST_F(InvokeTest, RunsAfterUpdateAndBeforeLateUpdate) {
    LoadOnly([](engine::Engine& e) { e.CreateGameObject("A").AddComponent<Recorder>(); });
    engine.Find("A")->GetComponent<Recorder>()->Invoke("Ping", 0.0);
    TakeLog();
    engine.Step(kFrame);
    // Even a timer with no delay waits for its place in the frame, between Update and LateUpdate.
    EXPECT_EQ(TakeLog(), (Lines{"A.FixedUpdate", "A.Update", "A.Ping", "A.LateUpdate", "A.OnGUI"}));
}

TEST_F(InvokeTest, TimerScheduledByATimerForNowRunsNextFrame) {
    LoadOnly([](engine::Engine& e) { e.CreateGameObject("A").AddComponent<Recorder>(); });
    engine.Find("A")->GetComponent<Recorder>()->Invoke("PingAgainNow", 0.0);
    TakeLog();
    engine.Step(kFrame);
    // The filter "A.Ping" matches the start of a line, so it lets both operations through. A Ping
    // run in the same frame would show here, which proves that a timer set by a timer waits, and
    // one that keeps setting itself cannot hold up a frame.
    EXPECT_EQ(Only(TakeLog(), {"A.Ping"}), Lines{"A.PingAgainNow"});
    engine.Step(kFrame);
    EXPECT_EQ(Only(TakeLog(), {"A.Ping"}), Lines{"A.Ping"});
}

TEST_F(InvokeTest, SurvivesSceneChangesOnlyWithItsComponent) {
    engine.SetBuildList({
        {"First",
         [](engine::Engine& e) {
             auto& kept = e.CreateGameObject("Kept");
             kept.AddComponent<Recorder>();
             // A kept object is carried over to the second scene, and its pending timer with it.
             e.DontDestroyOnLoad(kept);
             e.CreateGameObject("Local").AddComponent<Recorder>();
             auto& removed = e.CreateGameObject("Removed");
             removed.AddComponent<Recorder>();
             e.DontDestroyOnLoad(removed);
         }},
        {"Second", [](engine::Engine&) {}},
    });
    engine.LoadScene(0);
    engine.Step(kFrame);
    for (const char* name : {"Kept", "Local", "Removed"})
        engine.Find(name)->GetComponent<Recorder>()->Invoke("Ping", 0.5);
    // Only the component is destroyed. Its object is marked to outlive the scene, so the timer's
    // end must come from the component's.
    engine.Destroy(*engine.Find("Removed")->GetComponent<Recorder>());
    engine.LoadScene("Second");
    TakeLog();

    // One second of frames goes well past the 0.5 second delay, so a timer still alive has had its
    // turn.
    engine.RunFor(1.0, 0.05);
    EXPECT_EQ(Only(TakeLog(), {"Kept.Ping", "Local.Ping", "Removed.Ping"}), Lines{"Kept.Ping"});
    // Timers whose component is gone are dropped without an error.
    EXPECT_TRUE(Errors().empty());
}

TEST_F(InvokeTest, OperationThatCannotBeInvokedLogsAnErrorAndSchedulesNothing) {
    struct Case {
        const char* operation;
        const char* why;
    };
    const Case cases[] = {{"NoSuchOperation", "unknown"}, {"Count", "takes an argument"}};
    LoadOnly([](engine::Engine& e) { e.CreateGameObject("A").AddComponent<Recorder>(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Errors gather in the sink across cases; without this the count of one would fail in the
        // second.
        logSink.Clear();
        engine.Find("A")->GetComponent<Recorder>()->Invoke(c.operation, 0.0);
        ASSERT_EQ(Errors().size(), 1u);
        // The message must name both the operation and the component's type, so that a wrong name
        // can be traced.
        EXPECT_NE(Errors()[0].find(c.operation), std::string::npos) << Errors()[0];
        EXPECT_NE(Errors()[0].find("Recorder"), std::string::npos) << Errors()[0];
        TakeLog();
        engine.Step(kFrame);
        EXPECT_EQ(Only(TakeLog(), {"A.Count", "A.NoSuch"}), Lines{});
    }
}

// A binding found once stands for its name; it is checked against the component it is given with,
// as a binding of another type would call into a component of the wrong class.
TEST_F(InvokeTest, BindingRunsLikeItsNameOnlyOnAComponentOfItsType) {
    struct Case {
        const char* name;
        bool onSecondRecorder;
        const char* operation;
        Lines lines;
        bool error;
    };
    const Case cases[] = {
        {"its own type's", false, "Ping", Lines{"A.Ping"}, false},
        {"another type's", true, "Ping", Lines{}, true},
        {"one taking an argument", false, "Count", Lines{}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRecording();
        logSink.Clear();
        LoadOnly([&c](engine::Engine& e) {
            auto& a = e.CreateGameObject("A");
            if (c.onSecondRecorder) {
                a.AddComponent<SecondRecorder>();
            } else {
                a.AddComponent<Recorder>();
            }
        });
        // The binding is taken from Recorder's type in each case, even when the object carries a
        // SecondRecorder; that mismatch is what the second case tests. An operation with an
        // argument is found too, and is refused only when it is invoked.
        const engine::OperationBinding* binding = Recorder::StaticType().FindOperation(c.operation);
        ASSERT_NE(binding, nullptr);
        // The component's type differs between cases, so it is reached through the object's list
        // and not by type.
        engine.Find("A")->components().front()->Invoke(*binding, 0.1);
        ASSERT_EQ(Errors().size(), c.error ? 1u : 0u);
        if (c.error) {
            EXPECT_NE(Errors()[0].find(c.operation), std::string::npos) << Errors()[0];
        }
        TakeLog();
        // The delay is 0.1, so 0.2 seconds of frames are enough for an accepted binding to run and
        // for a refused one to show that it scheduled nothing.
        engine.RunFor(0.2, kFrame);
        EXPECT_EQ(Only(TakeLog(), {"A.Ping", "A.Count", "A#2.Ping"}), c.lines);
    }
}

}  // namespace
}  // namespace enginetest
