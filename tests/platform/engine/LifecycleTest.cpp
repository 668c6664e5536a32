// The order of lifecycle hooks within a frame and across frames.
#include <memory>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;
using LifecycleTest = EngineTest;

// Waking goes component by component, Awake then OnEnable, while Start and every later hook run as
// one pass over all components. LoadOnly has already run the first frame when it returns, which is
// why the log is full before any step here.
TEST_F(LifecycleTest, FirstFrameWakesObjectByObjectThenStartsThenRunsTheFrameHooks) {
    LoadOnly([](engine::Engine& e) {
        auto& a = e.CreateGameObject("A");
        a.AddComponent<Recorder>();
        a.AddComponent<SecondRecorder>();
        e.CreateGameObject("B").AddComponent<Recorder>();
    });
    EXPECT_EQ(
        TakeLog(),
        (Lines{"A.Awake",  "A.OnEnable", "A#2.Awake", "A#2.OnEnable",  "B.Awake",         "B.OnEnable",
               "A.Start",  "A#2.Start",  "B.Start",   "A.FixedUpdate", "A#2.FixedUpdate", "B.FixedUpdate",
               "A.Update", "A#2.Update", "B.Update",  "A.LateUpdate",  "A#2.LateUpdate",  "B.LateUpdate",
               "A.OnGUI",  "A#2.OnGUI",  "B.OnGUI"}));

    // The second frame has the same passes without the wake hooks and Start, which come once in a
    // component's life.
    engine.Step(kFrame);
    EXPECT_EQ(TakeLog(), (Lines{"A.FixedUpdate", "A#2.FixedUpdate", "B.FixedUpdate", "A.Update", "A#2.Update",
                                "B.Update", "A.LateUpdate", "A#2.LateUpdate", "B.LateUpdate", "A.OnGUI",
                                "A#2.OnGUI", "B.OnGUI"}));
}

TEST_F(LifecycleTest, FrameSystemsRunAfterTheFixedStepsAndBeforeUpdateUntilRemoved) {
    LoadOnly([](engine::Engine& e) { e.CreateGameObject("A").AddComponent<Recorder>(); });
    // At half speed a step of two frames is one frame of scaled time: 2 * kFrame * 0.5 = kFrame.
    // That gives exactly one fixed step, and halving a doubled number loses no precision, so the
    // delta can be compared exactly.
    engine.clock().timeScale = 0.5;
    std::vector<double> deltas;
    const int first = engine.AddFrameSystem([&](double dt) {
        deltas.push_back(dt);
        Record("first");
    });
    const int second = engine.AddFrameSystem([](double) { Record("second"); });
    TakeLog();

    engine.Step(kFrame * 2);
    // Systems run in the order they were added.
    EXPECT_EQ(Only(TakeLog(), {"A.FixedUpdate", "A.Update", "first", "second"}),
              (Lines{"A.FixedUpdate", "first", "second", "A.Update"}));
    EXPECT_EQ(deltas, (std::vector<double>{kFrame}));  // scaled time, as Update reads it

    // Removal goes by the number that AddFrameSystem returned, and the other system stays in
    // place.
    engine.RemoveFrameSystem(first);
    engine.Step(kFrame);
    EXPECT_EQ(Only(TakeLog(), {"first", "second"}), (Lines{"second"}));
    engine.RemoveFrameSystem(second);
    engine.Step(kFrame);
    EXPECT_EQ(Only(TakeLog(), {"first", "second"}), Lines{});
}

// A front end draws the GUI pass in the render pass: it has to see this frame's, not an empty one.
TEST_F(LifecycleTest, TheRenderPassComesAfterLateUpdateAndTheGuiPass) {
    LoadOnly([](engine::Engine& e) { e.CreateGameObject("A").AddComponent<Recorder>(); });
    engine.SetRenderPass([] { Record("render"); });
    TakeLog();
    engine.Step(kFrame);
    EXPECT_EQ(Only(TakeLog(), {"A.LateUpdate", "A.OnGUI", "render"}),
              (Lines{"A.LateUpdate", "A.OnGUI", "render"}));
    engine.SetRenderPass(nullptr);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateWakesAtOnceAndStartsNextFrame) {
    LoadOnly([](engine::Engine& e) { e.CreateGameObject("A").AddComponent<Recorder>(); });
    // Covers both ways a component can arrive during a frame: on a new object, and on the object
    // whose Update is running.
    Once("A.Update", [this](engine::Component& c) {
        Spawn("Spawned");
        c.gameObject().AddComponent<SecondRecorder>();
    });
    TakeLog();

    engine.Step(kFrame);
    // The newcomers wake in the middle of the Update pass but get no later hook of this frame, not
    // even LateUpdate or OnGUI.
    EXPECT_EQ(TakeLog(), (Lines{"A.FixedUpdate", "A.Update", "Spawned.Awake", "Spawned.OnEnable", "A#2.Awake",
                                "A#2.OnEnable", "A.LateUpdate", "A.OnGUI"}));

    engine.Step(kFrame);
    const Lines next = TakeLog();
    const Lines started{"Start", "FixedUpdate", "Update", "LateUpdate", "OnGUI"};
    for (const std::string label : {"Spawned.", "A#2."}) {
        SCOPED_TRACE(label);
        Lines expected;
        for (const auto& hook : started)
            expected.push_back(label + hook);
        // From the next frame on each newcomer runs the full sequence, beginning with its Start.
        EXPECT_EQ(Only(next, {label}), expected);
    }
    // Both start before any component's fixed step of that frame.
    EXPECT_TRUE(next.at(0).ends_with(".Start"));
    EXPECT_TRUE(next.at(1).ends_with(".Start"));

    engine.Step(kFrame);
    EXPECT_EQ(CountOf(TakeLog(), "Spawned.Start"), 0);
}

// A component that adds another while it wakes must not make the engine wake the newcomer twice.
TEST_F(LifecycleTest, ComponentAddedWhileWakingGetsEachWakeHookOnce) {
    // The new component may be met twice, once by AddComponent and once by the wake pass that is
    // still walking the objects. The cases vary where it lands relative to that walk and what set
    // the walk off.
    struct Case {
        const char* name;
        bool startInactive;  // wake through SetActive(true) rather than through the scene load
        const char* adderHook;
        const char* target;  // the object that receives the new component
    };
    const Case cases[] = {
        {"own object, during load", false, "A.Awake", "A"},
        {"later object, during load", false, "A.Awake", "B"},
        {"own object, from OnEnable during load", false, "A.OnEnable", "A"},
        {"own object, during activation", true, "A.Awake", "A"},
        {"later object, during activation", true, "A.Awake", "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRecording();
        // Each case gets an engine of its own, so the load and the activation start from nothing.
        engine::Engine local;
        engine::GameObject* root = nullptr;
        local.SetBuildList({{"Main", [&](engine::Engine& e) {
                                 root = &e.CreateGameObject("Root");
                                 // Switched off before the children are created, so that loading
                                 // does not wake them and SetActive(true) does it later.
                                 if (c.startInactive) root->SetActive(false);
                                 e.CreateGameObject("A", &root->transform()).AddComponent<Recorder>();
                                 e.CreateGameObject("B", &root->transform()).AddComponent<Recorder>();
                             }}});
        const std::string target = c.target;
        Once(c.adderHook, [&local, target](engine::Component&) {
            // For "B" the new component lands on an object the wake pass has not reached yet.
            local.Find("Root/" + target)->AddComponent<SecondRecorder>();
        });
        local.LoadScene(0);
        local.Step(kFrame);
        if (c.startInactive) root->SetActive(true);
        local.Step(kFrame);
        local.Step(kFrame);

        const Lines log = Log();
        const std::string added = target + "#2.";
        EXPECT_EQ(LifecycleOnly(Only(log, {added})),
                  (Lines{added + "Awake", added + "OnEnable", added + "Start"}));
        // Three frames are run, but an object that starts inactive misses the first one, which
        // leaves two updates.
        EXPECT_EQ(CountOf(log, added + "Update"), c.startInactive ? 2 : 3);
        for (const std::string label : {"A.", "B."}) {
            EXPECT_EQ(LifecycleOnly(Only(log, {label})),
                      (Lines{label + "Awake", label + "OnEnable", label + "Start"}))
                << label;
        }
        ResetRecording();
    }
}

// Destruction is put off to a fixed point in the frame: A still gets the LateUpdate of the frame
// in which it is destroyed, then OnDisable and OnDestroy, and no OnGUI.
TEST_F(LifecycleTest, DestroyedComponentEndsAfterLateUpdateAndBeforeTheGuiPass) {
    LoadOnly([](engine::Engine& e) {
        e.CreateGameObject("A").AddComponent<Recorder>();
        e.CreateGameObject("B").AddComponent<Recorder>();
    });
    Once("A.Update", [this](engine::Component& c) { engine.Destroy(c); });
    TakeLog();

    engine.Step(kFrame);
    EXPECT_EQ(TakeLog(), (Lines{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
                                "B.LateUpdate", "A.OnDisable", "A.OnDestroy", "B.OnGUI"}));
    engine.Step(kFrame);
    EXPECT_TRUE(Only(TakeLog(), {"A."}).empty());
}

// What counts is having woken and being on an active object, not being enabled. "Disabled" woke
// and so is told, "Hidden" woke but is inactive now, and "Never" has not woken at all.
TEST_F(LifecycleTest, PauseAndQuitReachAwakeComponentsOnActiveObjects) {
    LoadOnly([](engine::Engine& e) {
        e.CreateGameObject("Active").AddComponent<Recorder>();
        e.CreateGameObject("Disabled").AddComponent<Recorder>().SetEnabled(false);
        e.CreateGameObject("Hidden").AddComponent<Recorder>();
        auto& parent = e.CreateGameObject("Parent");
        parent.SetActive(false);
        e.CreateGameObject("Never", &parent.transform()).AddComponent<Recorder>();
    });
    // Switched off after the load and not during it, so that its component has already woken.
    engine.Find("Hidden")->SetActive(false);
    TakeLog();

    engine.SetApplicationPaused(true);
    EXPECT_EQ(TakeLog(), (Lines{"Active.Pause", "Disabled.Pause"}));
    engine.SetApplicationPaused(false);
    EXPECT_EQ(TakeLog(), (Lines{"Active.Resume", "Disabled.Resume"}));

    engine.Quit();
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(TakeLog(), (Lines{"Active.Quit", "Disabled.Quit"}));
    // A second request is accepted without telling the components again.
    engine.Quit();
    EXPECT_TRUE(TakeLog().empty());

    const auto frames = engine.clock().frameCount;
    // Once quitting has been requested, RunFor runs no frame.
    engine.RunFor(1.0);
    EXPECT_EQ(engine.clock().frameCount, frames);
}

TEST_F(LifecycleTest, RunForStepsWholeFramesUntilTheTimeHasPassed) {
    LoadOnly([](engine::Engine& e) { e.CreateGameObject("A").AddComponent<Recorder>(); });
    TakeLog();
    // Ten times 0.1 added up in floating point falls just short of 1.0, so a plain comparison of
    // the sum would run an eleventh frame.
    engine.RunFor(1.0, 0.1);
    EXPECT_EQ(CountOf(TakeLog(), "A.Update"), 10);
    // The extra kFrame is the frame that LoadOnly ran.
    EXPECT_NEAR(engine.clock().unscaledTime, 1.0 + kFrame, 1e-9);
}

// Engines register as they are created, and the current one is the newest still alive. Destroying
// an older one changes nothing; destroying the newest hands over to the one before it, here the
// fixture's.
TEST_F(LifecycleTest, CurrentEngineIsTheLatestOneStillAlive) {
    EXPECT_EQ(engine::Engine::TryCurrent(), &engine);
    auto first = std::make_unique<engine::Engine>();
    auto second = std::make_unique<engine::Engine>();
    EXPECT_EQ(&engine::Engine::Current(), second.get());

    // Out of creation order, as owners of separate engines may release them.
    first.reset();
    EXPECT_EQ(engine::Engine::TryCurrent(), second.get());
    second.reset();
    EXPECT_EQ(engine::Engine::TryCurrent(), &engine);
}

}  // namespace
}  // namespace enginetest
