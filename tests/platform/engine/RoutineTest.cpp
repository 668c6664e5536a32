// Routines: how they start, what they wait for, and what stops them.
#include <map>
#include <memory>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;
using RoutineTest = EngineTest;

// Records when the routine's frame is freed, whether it ended or was stopped.
struct FrameGuard {
    std::string line;
    // A local of a coroutine is destroyed when the body ends or when the suspended frame is
    // destroyed, so this line appears once in either case. A frame that leaks leaves no line.
    ~FrameGuard() { Record(line); }
};

// The name is taken by value because it is used after the wait. A coroutine keeps its parameters
// in its frame, and a reference to a temporary string would dangle by then.
engine::Routine BeginWaitEnd(std::string name) {
    Record(name + " begin");
    co_await engine::NextFrame{};
    Record(name + " end");
}

engine::Routine NeverWaits() {
    Record("instant begin");
    Record("instant end");
    // Makes this function a coroutine although it never suspends. Without it the body would be an
    // ordinary function that returns nothing.
    co_return;
}

engine::Routine AfterSeconds(double seconds) {
    // Set up before the wait, so a routine stopped while waiting still records the line.
    FrameGuard guard{"freed"};
    co_await engine::WaitForSeconds(seconds);
    Record("resumed");
}

engine::Routine AfterNextFrame() {
    co_await engine::NextFrame{};
    Record("resumed");
}

// The test keeps its own pointer to the flag and sets it between frames while the routine waits.
engine::Routine AfterFlag(std::shared_ptr<bool> flag) {
    // Made outside the co_await: GCC 12 mishandles lambdas with owning captures written inside a
    // co_await expression (one capture copy is read uninitialised and destroyed twice).
    auto raised = [flag] { return *flag; };
    co_await engine::WaitUntil(raised);
    Record("resumed");
}

engine::Routine AfterPending(std::shared_ptr<Pending> pending) {
    co_await pending;
    Record("resumed");
}

// Each wait takes one frame, so started between frames the routine records tick 0 in the first
// step, tick 1 in the second, and so on.
engine::Routine Ticks(int count) {
    for (int i = 0; i < count; ++i) {
        co_await engine::NextFrame{};
        Record("tick " + std::to_string(i));
    }
}

engine::Routine Child(double seconds) {
    FrameGuard guard{"child freed"};
    Record("child begin");
    co_await engine::WaitForSeconds(seconds);
    Record("child end");
}

engine::Routine Parent(double childSeconds) {
    FrameGuard guard{"parent freed"};
    Record("parent begin");
    // The parent is suspended here while the child waits, so stopping the parent has to free two
    // frames, not one.
    co_await Child(childSeconds);
    Record("parent end");
}

engine::Routine ParentOfInstant() {
    Record("parent begin");
    co_await NeverWaits();
    Record("parent end");
}

// The 1-based index of the frame in which `line` was recorded, or 0.
int FrameOf(engine::Engine& engine, const std::string& line, double frame, int maxFrames,
            const std::function<void(int)>& beforeFrame = {}) {
    for (int i = 1; i <= maxFrames; ++i) {
        if (beforeFrame) beforeFrame(i);
        Log().clear();
        engine.Step(frame);
        if (CountOf(Log(), line) > 0) return i;
    }
    return 0;
}

// Steps `count` frames and gives, for every line recorded, the 1-based frame it first appeared in.
std::map<std::string, int> FramesOf(engine::Engine& engine, double frame, int count) {
    std::map<std::string, int> frames;
    // Cleared once and not between frames, so the caller can still read the order of lines over
    // the whole run from the log.
    Log().clear();
    for (int i = 1; i <= count; ++i) {
        // Lines from this index on belong to the current frame. Adding to the map leaves an
        // existing key alone, so a line that recurs, such as an Update, keeps its first frame.
        const std::size_t before = Log().size();
        engine.Step(frame);
        for (std::size_t j = before; j < Log().size(); ++j)
            frames.emplace(Log()[j], i);
    }
    return frames;
}

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWaitThenResumesBetweenUpdateAndLateUpdate) {
    Recorder& a = Spawn("A");
    // Gets the object's first frame out of the way, so the exact list below shows an ordinary one.
    engine.Step(kFrame);
    TakeLog();

    a.StartCoroutine(BeginWaitEnd("r"));
    EXPECT_EQ(TakeLog(), Lines{"r begin"});
    engine.Step(kFrame);
    EXPECT_EQ(TakeLog(), (Lines{"A.FixedUpdate", "A.Update", "r end", "A.LateUpdate", "A.OnGUI"}));

    // No step follows: a routine without waits has run to its end when StartCoroutine returns.
    a.StartCoroutine(NeverWaits());
    EXPECT_EQ(TakeLog(), (Lines{"instant begin", "instant end"}));
}

TEST_F(RoutineTest, RoutineStartedInUpdateWaitsForTheNextFrameToResume) {
    Spawn("A");
    engine.Step(kFrame);
    // The start comes before this frame's point for resuming, which lies after Update. The routine
    // must still not go on until the next frame.
    Once("A.Update", [](engine::Component& c) { c.StartCoroutine(BeginWaitEnd("r")); });
    TakeLog();
    engine.Step(kFrame);
    EXPECT_EQ(Only(TakeLog(), {"r "}), Lines{"r begin"});
    engine.Step(kFrame);
    EXPECT_EQ(Only(TakeLog(), {"r "}), Lines{"r end"});
}

TEST_F(RoutineTest, ResumesInTheFrameItsWaitIsOver) {
    auto flag = std::make_shared<bool>(false);
    auto pending = std::make_shared<Pending>();
    struct Case {
        const char* name;
        double frame;
        double timeScale;
        // A function rather than a routine, so that each case makes its own once its engine
        // exists.
        std::function<engine::Routine()> make;
        std::function<void(int)> beforeFrame;
        int frameOfResume;
    };
    // Frames are counted from 1. At half speed a frame of 0.25 adds 0.125 of game time, so one
    // second takes 8 frames. The flag is raised just before frame 3 and the pending work is done
    // just before frame 5, and each routine resumes in that same frame.
    const Case cases[] = {
        {"seconds", 0.25, 1.0, [] { return AfterSeconds(1.0); }, {}, 4},
        {"seconds at half speed", 0.25, 0.5, [] { return AfterSeconds(1.0); }, {}, 8},
        {"seconds, frames of 1/60", 1.0 / 60.0, 1.0, [] { return AfterSeconds(0.5); }, {}, 30},
        {"seconds, frames of 0.1", 0.1, 1.0, [] { return AfterSeconds(1.0); }, {}, 10},
        {"next frame", 0.25, 1.0, [] { return AfterNextFrame(); }, {}, 1},
        {"until", 0.25, 1.0, [flag] { return AfterFlag(flag); }, [flag](int f) { *flag = f >= 3; }, 3},
        {"pending", 0.25, 1.0, [pending] { return AfterPending(pending); },
         [pending](int f) { pending->done = f >= 5; }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *flag = false;
        // The flag and the pending work are shared by the whole table, so a value left by an
        // earlier case would end the wait too soon.
        pending->done = false;
        engine::Engine local;
        Recorder& a = local.CreateGameObject("A").AddComponent<Recorder>();
        local.clock().timeScale = c.timeScale;
        a.StartCoroutine(c.make());
        EXPECT_EQ(FrameOf(local, "resumed", c.frame, 100, c.beforeFrame), c.frameOfResume);
        Log().clear();
        // The condition stays true in these frames, so a wait that was not removed after resuming
        // would show up here.
        for (int i = 0; i < 10; ++i)
            local.Step(c.frame);
        EXPECT_EQ(CountOf(Log(), "resumed"), 0) << "resumed twice";
    }
}

TEST_F(RoutineTest, WaitsOneAfterAnother) {
    Recorder& a = Spawn("A");
    a.StartCoroutine(Ticks(3));
    for (int i = 0; i < 5; ++i) {
        Log().clear();
        engine.Step(kFrame);
        // The step with index i gives exactly tick i for 0, 1 and 2. The last two steps must give
        // nothing, since the routine has ended.
        EXPECT_EQ(Only(Log(), {"tick"}), i < 3 ? Lines{"tick " + std::to_string(i)} : Lines{})
            << "frame " << i;
    }
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeItsParentContinues) {
    Recorder& a = Spawn("A");
    a.StartCoroutine(Parent(0.5));
    // The log still holds the lines from Spawn. The child begins within the same StartCoroutine
    // call as its parent.
    EXPECT_EQ(TakeLog(), (Lines{"A.Awake", "A.OnEnable", "parent begin", "child begin"}));

    // Two frames of 0.25 make up the child's 0.5 seconds, so it ends in frame 2. The checks on
    // order and on freed frames below read the log this call leaves behind.
    const auto frames = FramesOf(engine, 0.25, 5);
    const Lines order = Only(Log(), {"child end", "parent end"});
    EXPECT_EQ(order, (Lines{"child end", "parent end"}));
    // Stops the test here if a line is missing, as at() would throw below.
    ASSERT_TRUE(frames.contains("child end") && frames.contains("parent end"));
    EXPECT_EQ(frames.at("child end"), 2);
    // Both the same frame and the next one are accepted. The order is already checked above, so
    // the difference cannot be negative unnoticed.
    EXPECT_LE(frames.at("parent end") - frames.at("child end"), 1)
        << "the parent should go on right after its child";
    EXPECT_EQ(CountOf(Log(), "parent freed"), 1);
    EXPECT_EQ(CountOf(Log(), "child freed"), 1);
}

TEST_F(RoutineTest, AwaitingARoutineThatNeverWaitsGoesOnByTheNextFrame) {
    Recorder& a = Spawn("A");
    TakeLog();
    a.StartCoroutine(ParentOfInstant());
    const Lines atOnce = TakeLog();
    EXPECT_EQ(Only(atOnce, {"parent begin", "instant"}),
              (Lines{"parent begin", "instant begin", "instant end"}));
    // The parent may go on at once or in the next frame. Only if it has not ended yet is a frame
    // run, and then it must end in that one.
    if (CountOf(atOnce, "parent end") == 0) {
        engine.Step(kFrame);
        EXPECT_EQ(CountOf(TakeLog(), "parent end"), 1);
    }
}

TEST_F(RoutineTest, StopsWithItsObjectOrComponent) {
    struct Case {
        const char* name;
        std::function<void(engine::Engine&, Recorder&)> stop;
    };
    const Case cases[] = {
        {"object deactivated", [](engine::Engine&, Recorder& r) { r.gameObject().SetActive(false); }},
        {"parent deactivated",
         [](engine::Engine&, Recorder& r) { r.transform().parent()->gameObject().SetActive(false); }},
        {"object destroyed", [](engine::Engine& e, Recorder& r) { e.Destroy(r.gameObject()); }},
        {"parent destroyed",
         [](engine::Engine& e, Recorder& r) { e.Destroy(r.transform().parent()->gameObject()); }},
        {"component destroyed", [](engine::Engine& e, Recorder& r) { e.Destroy(r); }},
        {"StopAllCoroutines", [](engine::Engine&, Recorder& r) { r.StopAllCoroutines(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine local;
        // Gives A a parent, which the two parent cases reach through its transform.
        auto& root = local.CreateGameObject("Root");
        Recorder& a = local.CreateGameObject("A", &root.transform()).AddComponent<Recorder>();
        local.Step(kFrame);
        a.StartCoroutine(AfterSeconds(0.1));
        a.StartCoroutine(Parent(0.1));
        // Both routines must still be waiting after this step, so kFrame has to be shorter than
        // their 0.1 seconds. Otherwise their frames would be freed before the log is cleared.
        local.Step(kFrame);
        Log().clear();
        c.stop(local, a);
        // Destruction takes effect at the end of a frame, so the freed lines are looked for only
        // after one more step.
        local.Step(kFrame);
        // Whole lines are counted: 'parent freed' and 'child freed' do not add to this one.
        EXPECT_EQ(CountOf(Log(), "freed"), 1) << "the routine's frame was kept";
        EXPECT_EQ(CountOf(Log(), "parent freed"), 1);
        EXPECT_EQ(CountOf(Log(), "child freed"), 1);
        // Coming back to life does not bring a stopped routine back.
        if (engine::GameObject* again = local.FindIncludingInactive("Root")) again->SetActive(true);
        // Looked up again by path because the recorder and its object may be gone by now. In the
        // cases that destroyed them there is nothing to switch back on.
        if (engine::GameObject* again = local.FindIncludingInactive("Root/A")) again->SetActive(true);
        for (int i = 0; i < 20; ++i)
            local.Step(kFrame);
        for (const char* line : {"resumed", "child end", "parent end"})
            EXPECT_EQ(CountOf(Log(), line), 0) << line;
    }
}

TEST_F(RoutineTest, StopCoroutineStopsOnlyThatRoutine) {
    Recorder& a = Spawn("A");
    const engine::RoutineId stopped = a.StartCoroutine(BeginWaitEnd("stopped"));
    a.StartCoroutine(BeginWaitEnd("kept"));
    // This routine has already ended when its id comes back, so stopping it below must do nothing,
    // just like stopping an empty id.
    const engine::RoutineId finished = a.StartCoroutine(NeverWaits());
    a.StopCoroutine(stopped);
    a.StopCoroutine(finished);
    a.StopCoroutine(engine::RoutineId{});
    engine.Step(kFrame);
    engine.Step(kFrame);
    // The log was not cleared after the starts, so both begin lines are in it. Only the end line
    // of the stopped routine may be missing.
    EXPECT_EQ(Only(Log(), {"stopped", "kept"}), (Lines{"stopped begin", "kept begin", "kept end"}));
    EXPECT_FALSE(stopped == finished);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    Recorder& a = Spawn("A");
    a.gameObject().SetActive(false);
    TakeLog();
    a.StartCoroutine(BeginWaitEnd("r"));
    engine.Step(kFrame);
    // Not even the begin line may appear, so making a routine must not run its body; starting it
    // does.
    EXPECT_EQ(Only(TakeLog(), {"r "}), Lines{});
    // Ends the test if there is no error, since the next line reads the first one.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("'A'"), std::string::npos) << Errors()[0];
}

}  // namespace
}  // namespace enginetest
