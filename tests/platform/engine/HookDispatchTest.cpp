// Which components each hook reaches, and in which order, as components wake, change state and
// end during a pass.
#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;
using engine::Hook;
using engine::MaskOf;

// Overrides LateUpdate and nothing else of what the engine calls every frame.
class LateOnly final : public engine::Component {
    POUNCE_COMPONENT(LateOnly)
  public:
    // The '(late)' in the label keeps this line apart from that of a Recorder on the same object:
    // 'A(late).LateUpdate' against 'A.LateUpdate'.
    void LateUpdate() override { Record(gameObject().name() + "(late).LateUpdate", *this); }
};

const engine::ComponentType& LateOnly::StaticType() {
    static const auto type = engine::TypeBuilder<LateOnly>("LateOnly").Build();
    return type;
}

// Overrides no hook at all, which gives the empty mask its test case.
class Quiet final : public engine::Component {
    POUNCE_COMPONENT(Quiet)
};

const engine::ComponentType& Quiet::StaticType() {
    static const auto type = engine::TypeBuilder<Quiet>("Quiet").Build();
    return type;
}

class HookDispatchTest : public EngineTest {
  protected:
    // Objects named by `names`, each with a Recorder, in that wake order.
    void LoadRecorders(std::vector<std::string> names) {
        LoadOnly([names](engine::Engine& e) {
            for (const std::string& name : names)
                e.CreateGameObject(name).AddComponent<Recorder>();
        });
        // Drops the lines of waking and of the first frame, so a test's log starts with the frame
        // it steps itself.
        TakeLog();
    }
    Recorder& RecorderOf(const std::string& name) {
        // The name must belong to an object that has a Recorder, since neither lookup is checked.
        // Inactive objects are found too.
        return *engine.FindIncludingInactive(name)->GetComponent<Recorder>();
    }
    Lines FrameHooksOf(const std::string& label) {
        return Only(TakeLog(),
                    {label + ".FixedUpdate", label + ".Update", label + ".LateUpdate", label + ".OnGUI"});
    }
};

TEST_F(HookDispatchTest, ATypeReachesOnlyTheHooksItOverridesItselfOrThroughABase) {
    struct Case {
        const char* name;
        const engine::ComponentType& type;
        engine::HookMask hooks;
    };
    // A default-constructed table claims every hook, where the builder narrows the mask to what
    // the class overrides.
    const engine::ComponentType madeByHand;
    const Case cases[] = {
        {"every hook", Recorder::StaticType(), engine::kEveryHook},
        {"every hook, from its base", SecondRecorder::StaticType(), engine::kEveryHook},
        {"LateUpdate alone", LateOnly::StaticType(), MaskOf(Hook::LateUpdate)},
        {"no hook", Quiet::StaticType(), 0},
        {"a table made without the builder", madeByHand, engine::kEveryHook},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type.hooks, c.hooks) << c.name;
}

// Wake order is the order of the Awake calls, not of the objects: a component added later to the
// first object comes last.
TEST_F(HookDispatchTest, EachHookRunsInWakeOrderAndANewcomerWaitsForItsStart) {
    LoadOnly([](engine::Engine& e) {
        e.CreateGameObject("A").AddComponent<Recorder>();
        e.CreateGameObject("B").AddComponent<LateOnly>();
        e.CreateGameObject("C").AddComponent<Recorder>();
    });
    // Adds the component in the middle of an Update pass. It wakes at once, but its Start is still
    // to come, so this frame's LateUpdate passes it by and its first call falls in the next frame.
    Once("C.Update", [this](engine::Component&) { engine.Find("A")->AddComponent<LateOnly>(); });
    TakeLog();

    engine.Step(kFrame);
    // A hook goes through all its components before the next hook begins. B overrides LateUpdate
    // alone and appears only there, between A and C as it woke.
    EXPECT_EQ(TakeLog(), (Lines{"A.FixedUpdate", "C.FixedUpdate", "A.Update", "C.Update", "A.LateUpdate",
                                "B(late).LateUpdate", "C.LateUpdate", "A.OnGUI", "C.OnGUI"}));
    engine.Step(kFrame);
    EXPECT_EQ(Only(TakeLog(), {"A.LateUpdate", "B(late).", "C.LateUpdate", "A(late)."}),
              (Lines{"A.LateUpdate", "B(late).LateUpdate", "C.LateUpdate", "A(late).LateUpdate"}));
}

TEST_F(HookDispatchTest, StateChangedDuringAPassCountsForTheRestOfThatPass) {
    const Lines allFrameHooks{"B.FixedUpdate", "B.Update", "B.LateUpdate", "B.OnGUI"};
    struct Case {
        const char* name;
        const char* when;  // the line of A's hook that acts
        std::function<void(engine::Engine&, Recorder& b)> act;
        Lines bThatFrame;  // B's lines in the frame it happens in
        bool bRunsAfter;
    };
    // B wakes after A, so a change made in A's hook lands before B's turn in the same pass.
    // Disabled in A.Update, B has had its FixedUpdate and misses Update; disabled in A.LateUpdate,
    // it has had Update as well. Destroying is different: B goes on through LateUpdate and only
    // then gets OnDisable and OnDestroy.
    const Case cases[] = {
        {"disabled in Update", "A.Update", [](engine::Engine&, Recorder& b) { b.SetEnabled(false); },
         Lines{"B.FixedUpdate", "B.OnDisable"}, false},
        {"disabled in LateUpdate", "A.LateUpdate", [](engine::Engine&, Recorder& b) { b.SetEnabled(false); },
         Lines{"B.FixedUpdate", "B.Update", "B.OnDisable"}, false},
        {"deactivated in OnGUI", "A.OnGUI",
         [](engine::Engine&, Recorder& b) { b.gameObject().SetActive(false); },
         Lines{"B.FixedUpdate", "B.Update", "B.LateUpdate", "B.OnDisable"}, false},
        {"deactivated in FixedUpdate", "A.FixedUpdate",
         [](engine::Engine&, Recorder& b) { b.gameObject().SetActive(false); }, Lines{"B.OnDisable"}, false},
        {"disabled and enabled again", "A.Update",
         [](engine::Engine&, Recorder& b) {
             // OnDisable and OnEnable run inside these two calls. B is enabled again when its turn
             // comes, so it loses no hook of the frame, and it gets no second Start.
             b.SetEnabled(false);
             b.SetEnabled(true);
         },
         Lines{"B.FixedUpdate", "B.OnDisable", "B.OnEnable", "B.Update", "B.LateUpdate", "B.OnGUI"}, true},
        {"deactivated and activated again", "A.Update",
         [](engine::Engine&, Recorder& b) {
             b.gameObject().SetActive(false);
             b.gameObject().SetActive(true);
         },
         Lines{"B.FixedUpdate", "B.OnDisable", "B.OnEnable", "B.Update", "B.LateUpdate", "B.OnGUI"}, true},
        {"destroyed: it ends after LateUpdate", "A.Update",
         [](engine::Engine& e, Recorder& b) { e.Destroy(b); },
         Lines{"B.FixedUpdate", "B.Update", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"}, false},
        {"its object destroyed", "A.Update",
         [](engine::Engine& e, Recorder& b) { e.Destroy(b.gameObject()); },
         Lines{"B.FixedUpdate", "B.Update", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRecording();
        LoadRecorders({"A", "B", "C"});
        Recorder& b = RecorderOf("B");
        // In the cases that destroy B, this reference is dead after the step, so the checks below
        // go by recorded names alone.
        Once(c.when, [&](engine::Component&) { c.act(engine, b); });
        engine.Step(kFrame);
        const Lines frame = TakeLog();
        EXPECT_EQ(Only(frame, {"B."}), c.bThatFrame);
        // C follows B in the pass and must still be called exactly once per hook, whatever
        // happened to B.
        EXPECT_EQ(Only(frame, {"C."}), (Lines{"C.FixedUpdate", "C.Update", "C.LateUpdate", "C.OnGUI"}));
        // A second frame tells a lasting change from a passing one: B runs either all four frame
        // hooks or none.
        engine.Step(kFrame);
        EXPECT_EQ(Only(TakeLog(), {"B."}), c.bRunsAfter ? allFrameHooks : Lines{});
    }
}

TEST_F(HookDispatchTest, AComponentSwitchedOffAndOnInItsOwnHookIsNotCalledAgainInThatPass) {
    LoadRecorders({"A", "B"});
    // A has already had its turn when it leaves and returns twice. The four enable and disable
    // lines stand between one A.Update and A.LateUpdate, with no second A.Update.
    Once("A.Update", [](engine::Component& a) {
        a.SetEnabled(false);
        a.SetEnabled(true);
        a.gameObject().SetActive(false);
        a.gameObject().SetActive(true);
    });
    engine.Step(kFrame);
    EXPECT_EQ(Only(TakeLog(), {"A."}), (Lines{"A.FixedUpdate", "A.Update", "A.OnDisable", "A.OnEnable",
                                              "A.OnDisable", "A.OnEnable", "A.LateUpdate", "A.OnGUI"}));
}

// Ended components leave the lists at the frame's end; later changes must reach the components
// they name, in lists whose positions moved differently.
TEST_F(HookDispatchTest, ChangesAfterComponentsEndedReachTheComponentsTheyName) {
    // L takes part in LateUpdate only, so the two orders differ: A, B, C, D for Update and A, L,
    // B, C, D for LateUpdate. Once A and C's Recorder have ended, B moves from second to first in
    // Update but from third to second in LateUpdate. A position remembered from before, or taken
    // from the other hook, would hit the wrong component.
    LoadOnly([](engine::Engine& e) {
        e.CreateGameObject("A").AddComponent<Recorder>();
        e.CreateGameObject("L").AddComponent<LateOnly>();
        e.CreateGameObject("B").AddComponent<Recorder>();
        e.CreateGameObject("C").AddComponent<Recorder>();
        e.CreateGameObject("D").AddComponent<Recorder>();
    });
    engine.Destroy(*engine.Find("A"));
    // Only the component ends here; the object C stays.
    engine.Destroy(*engine.Find("C")->GetComponent<Recorder>());
    engine.Step(kFrame);
    TakeLog();

    // L and D, the neighbours of B in LateUpdate, must go on running while B alone falls silent.
    RecorderOf("B").SetEnabled(false);
    engine.Step(kFrame);
    EXPECT_EQ(Only(TakeLog(), {"B.LateUpdate", "L(late).", "D.LateUpdate"}),
              (Lines{"L(late).LateUpdate", "D.LateUpdate"}));

    // Three changes before one step: B returns, D goes with its object, and E is new. E wakes
    // before the step begins, so it gets its Update in that same frame, after B.
    RecorderOf("B").SetEnabled(true);
    RecorderOf("D").gameObject().SetActive(false);
    Spawn("E");
    engine.Step(kFrame);
    EXPECT_EQ(Only(TakeLog(), {"B.Update", "D.Update", "E.Update"}), (Lines{"B.Update", "E.Update"}));
}

TEST_F(HookDispatchTest, PauseAndQuitReachWhatWakesDuringTheirPassAndSkipWhatGoesInactive) {
    struct Case {
        const char* name;
        std::function<void(engine::Engine&)> send;
        const char* hook;
    };
    const Case cases[] = {
        {"pause", [](engine::Engine& e) { e.SetApplicationPaused(true); }, "Pause"},
        {"quit", [](engine::Engine& e) { e.Quit(); }, "Quit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRecording();
        // Each case has an engine of its own, so a pause or quit sent in one does not carry over
        // to the next.
        engine::Engine local;
        local.SetBuildList({{"Main", [](engine::Engine& e) {
                                 for (const char* name : {"A", "B", "C"})
                                     e.CreateGameObject(name).AddComponent<Recorder>();
                             }}});
        local.LoadScene(0);
        local.Step(kFrame);
        const std::string hook = c.hook;
        // A is called first, so B goes inactive before its turn and Spawned wakes while the pass
        // is still running.
        Once("A." + hook, [&local](engine::Component&) {
            local.Find("B")->SetActive(false);
            local.CreateGameObject("Spawned").AddComponent<Recorder>();
        });
        // Clears the lines only. ResetRecording would also drop the action just attached.
        Log().clear();
        c.send(local);
        // No step follows the send, so Spawned got the call within the pass itself. Unlike the
        // hooks of a frame, pause and quit do not wait for a newcomer's first frame.
        EXPECT_EQ(Only(Log(), {"A." + hook, "B." + hook, "C." + hook, "Spawned." + hook}),
                  (Lines{"A." + hook, "C." + hook, "Spawned." + hook}));
        // The local engine is destroyed after this, at the end of the loop body. What its teardown
        // records is dropped by the reset that opens the next case.
        ResetRecording();
    }
}

}  // namespace
}  // namespace enginetest
