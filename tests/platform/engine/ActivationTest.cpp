// Objects under inactive parents, activation and deactivation, and disabled components.
#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;
using engine::GameObject;

// A component that has started and stays enabled logs these four lines in one Step of kFrame.
// Start is left out because it comes once in a component's life, so a comparison with this list
// also proves that Start did not run again.
const Lines kFrameHooks{"Child.FixedUpdate", "Child.Update", "Child.LateUpdate", "Child.OnGUI"};

class ActivationTest : public EngineTest {
  protected:
    // The parent's state is set before the child exists, so with false the child is never active
    // in the hierarchy and its recorder has no chance to wake during the load.
    void LoadParentAndChild(bool parentActive) {
        LoadOnly([this, parentActive](engine::Engine& e) {
            parent = &e.CreateGameObject("Parent");
            parent->SetActive(parentActive);
            child = &e.CreateGameObject("Child", &parent->transform());
            recorder = &child->AddComponent<Recorder>();
        });
    }
    // Taking the log empties it, so each call returns what the child did since the last take.
    // Lines of other objects taken with it are dropped.
    Lines ChildLog() { return Only(TakeLog(), {"Child."}); }

    // These point at objects the loaded scene's engine owns. They are set by LoadParentAndChild
    // and stay null in the tests that load a scene of their own.
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    Recorder* recorder = nullptr;
};

TEST_F(ActivationTest, ChildOfInactiveParentWakesOnlyWhenFirstActivated) {
    LoadParentAndChild(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(ChildLog(), Lines{});

    // One action, the lines it must log before any frame runs, and the lines of the single frame
    // that follows.
    struct Step {
        const char* what;
        std::function<void()> act;
        Lines atOnce;
        Lines nextFrame;
        bool activeInHierarchy;
    };
    // In the frame after waking, Start comes ahead of the first FixedUpdate.
    const Lines startFrame{"Child.Start", "Child.FixedUpdate", "Child.Update", "Child.LateUpdate",
                           "Child.OnGUI"};
    // The steps build on one another: each begins in the state the one before left, so they cannot
    // be reordered or dropped alone. For example, "parent on again" logs OnEnable only because the
    // step before it turned the child's own flag back on.
    const Step script[] = {
        {"first activation",
         [&] { parent->SetActive(true); },
         {"Child.Awake", "Child.OnEnable"},
         startFrame,
         true},
        {"parent deactivated", [&] { parent->SetActive(false); }, {"Child.OnDisable"}, {}, false},
        {"parent reactivated", [&] { parent->SetActive(true); }, {"Child.OnEnable"}, kFrameHooks, true},
        {"child deactivated", [&] { child->SetActive(false); }, {"Child.OnDisable"}, {}, false},
        {"parent off while child is off", [&] { parent->SetActive(false); }, {}, {}, false},
        {"child on under an inactive parent", [&] { child->SetActive(true); }, {}, {}, false},
        {"parent on again", [&] { parent->SetActive(true); }, {"Child.OnEnable"}, kFrameHooks, true},
        {"component disabled", [&] { recorder->SetEnabled(false); }, {"Child.OnDisable"}, {}, true},
        {"component enabled", [&] { recorder->SetEnabled(true); }, {"Child.OnEnable"}, kFrameHooks, true},
        {"disabled component's parent toggled",
         [&] {
             // The single OnDisable comes from disabling the component. Toggling the parent
             // afterwards adds nothing, since a disabled component is neither enabled nor disabled
             // by its object, while the object itself ends active.
             recorder->SetEnabled(false);
             parent->SetActive(false);
             parent->SetActive(true);
         },
         {"Child.OnDisable"},
         {},
         true},
    };
    for (const Step& step : script) {
        SCOPED_TRACE(step.what);
        step.act();
        // Read before the Step, so hooks that run inside SetActive or SetEnabled are told apart
        // from those the frame runs.
        EXPECT_EQ(ChildLog(), step.atOnce);
        EXPECT_EQ(child->activeInHierarchy(), step.activeInHierarchy);
        engine.Step(kFrame);
        EXPECT_EQ(ChildLog(), step.nextFrame);
    }
}

TEST_F(ActivationTest, ActivationDuringUpdateWakesAtOnceAndStartsNextFrame) {
    LoadParentAndChild(false);
    Spawn("Driver");
    Once("Driver.Update", [this](engine::Component&) { parent->SetActive(true); });
    TakeLog();

    engine.Step(kFrame);
    // Awake and OnEnable run inside the driver's SetActive call. The child gets no LateUpdate or
    // OnGUI in the rest of this frame, as it has not started.
    EXPECT_EQ(Only(TakeLog(), {"Driver.Update", "Child."}),
              (Lines{"Driver.Update", "Child.Awake", "Child.OnEnable"}));
    engine.Step(kFrame);
    EXPECT_EQ(ChildLog(),
              (Lines{"Child.Start", "Child.FixedUpdate", "Child.Update", "Child.LateUpdate", "Child.OnGUI"}));
}

// Awake needs only an active object; OnEnable and Start also need the component enabled.
TEST_F(ActivationTest, DisabledComponentAwakesButWaitsForEnableToStart) {
    LoadOnly(
        [](engine::Engine& e) { e.CreateGameObject("Child").AddComponent<Recorder>().SetEnabled(false); });
    EXPECT_EQ(ChildLog(), Lines{"Child.Awake"});
    engine.Step(kFrame);
    EXPECT_EQ(ChildLog(), Lines{});

    auto* recorder = engine.Find("Child")->GetComponent<Recorder>();
    EXPECT_FALSE(recorder->isActiveAndEnabled());
    recorder->SetEnabled(true);
    EXPECT_EQ(ChildLog(), Lines{"Child.OnEnable"});
    engine.Step(kFrame);
    EXPECT_EQ(ChildLog(),
              (Lines{"Child.Start", "Child.FixedUpdate", "Child.Update", "Child.LateUpdate", "Child.OnGUI"}));
}

TEST_F(ActivationTest, ComponentDisabledBeforeItsStartStartsWhenEnabledAgain) {
    LoadOnly([](engine::Engine&) {});
    Recorder& late = Spawn("Child");
    late.SetEnabled(false);
    engine.Step(kFrame);
    // The frame in between adds no Start, as the component was disabled before its first frame
    // came.
    EXPECT_EQ(ChildLog(), (Lines{"Child.Awake", "Child.OnEnable", "Child.OnDisable"}));
    late.SetEnabled(true);
    engine.Step(kFrame);
    // The Start that was missed is still owed and follows the second OnEnable. Awake does not
    // repeat.
    EXPECT_EQ(LifecycleOnly(ChildLog()), (Lines{"Child.OnEnable", "Child.Start"}));
}

TEST_F(ActivationTest, ReparentingFollowsTheNewParentsActiveState) {
    LoadParentAndChild(true);
    GameObject& hidden = engine.CreateGameObject("Hidden");
    hidden.SetActive(false);
    // Drops the load's own lines, so the OnDisable below can come only from the change of parent.
    TakeLog();

    child->transform().SetParent(&hidden.transform());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(ChildLog(), Lines{"Child.OnDisable"});
    engine.Step(kFrame);
    EXPECT_EQ(ChildLog(), Lines{});

    // The child's own flag was never touched, so going back under an active parent is enough to
    // enable it. It has started before, so the next frame holds only the usual hooks.
    child->transform().SetParent(&parent->transform());
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(ChildLog(), Lines{"Child.OnEnable"});
    engine.Step(kFrame);
    EXPECT_EQ(ChildLog(), kFrameHooks);
}

// OnDisable pairs with an OnEnable that ran: code that unsubscribes there must have subscribed.
TEST_F(ActivationTest, TurnedOffWhileWakingGetsNoOnDisableWithoutAnOnEnable) {
    struct Case {
        const char* name;
        std::function<void(engine::Component&)> turnOff;
    };
    const Case cases[] = {
        {"object deactivated in Awake", [](engine::Component& c) { c.gameObject().SetActive(false); }},
        {"component disabled in Awake", [](engine::Component& c) { c.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadOnly([](engine::Engine&) {});  // ends the previous case's scene
        // This must follow the load above: ending the old scene can still log lines for its
        // "Child", and they would be counted in this case.
        ResetRecording();
        // Set before the load, because Awake runs during it.
        Once("Child.Awake", c.turnOff);
        LoadOnly([](engine::Engine& e) { e.CreateGameObject("Child").AddComponent<Recorder>(); });
        EXPECT_EQ(ChildLog(), Lines{"Child.Awake"});

        // In the first case the object is inactive at this point, so the search has to include
        // inactive objects.
        auto* woken = engine.FindIncludingInactive("Child");
        // Both switches are turned on in both cases. One of them is already on each time, so a
        // single OnEnable must result.
        woken->SetActive(true);
        woken->GetComponent<Recorder>()->SetEnabled(true);
        EXPECT_EQ(ChildLog(), Lines{"Child.OnEnable"});
        woken->SetActive(false);
        EXPECT_EQ(ChildLog(), Lines{"Child.OnDisable"});
    }
}

// A hook that switches another object of the same wake off and on wakes it there; the wake
// pass must not enable it a second time.
TEST_F(ActivationTest, ObjectToggledByAnEarlierObjectsAwakeIsEnabledOnce) {
    // "First" is created first and so wakes first; its hook reaches "Child" before the wake pass
    // does.
    Once("First.Awake", [this](engine::Component&) {
        engine::GameObject* later = engine.Find("Child");
        later->SetActive(false);
        later->SetActive(true);
    });
    LoadOnly([](engine::Engine& e) {
        e.CreateGameObject("First").AddComponent<Recorder>();
        e.CreateGameObject("Child").AddComponent<Recorder>();
    });
    // The load has already run a frame, as Start is in the log.
    EXPECT_EQ(LifecycleOnly(ChildLog()), (Lines{"Child.Awake", "Child.OnEnable", "Child.Start"}));
}

TEST_F(ActivationTest, ObjectMadeUnderAnInactiveParentDuringAFrameStaysAsleep) {
    LoadParentAndChild(false);
    Spawn("Late", &parent->transform());
    engine.Step(kFrame);
    EXPECT_TRUE(Only(TakeLog(), {"Late."}).empty());
    // Activating the parent wakes the older child as well; only the late object's lines are kept.
    parent->SetActive(true);
    EXPECT_EQ(Only(TakeLog(), {"Late."}), (Lines{"Late.Awake", "Late.OnEnable"}));
}

}  // namespace
}  // namespace enginetest
