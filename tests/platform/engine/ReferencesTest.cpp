// References that outlive what they point at, and destruction.
#include <memory>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;
using engine::Component;
using engine::GameObject;
using engine::Ref;

// Reads the reference three ways, by pointer, as a truth value and against nullptr, so one whose
// answers disagree after its target is gone fails as well.
template <class T>
void ExpectAbsent(const Ref<T>& ref, const char* what) {
    EXPECT_EQ(ref.Get(), nullptr) << what;
    EXPECT_FALSE(ref) << what;
    EXPECT_TRUE(ref == nullptr) << what;
}

template <class T>
void ExpectPresent(const Ref<T>& ref, const char* what) {
    EXPECT_NE(ref.Get(), nullptr) << what;
    EXPECT_TRUE(ref) << what;
}

// The members are references rather than plain pointers because the tests destroy the targets and
// go on reading these same members afterwards.
class ReferencesTest : public EngineTest {
  protected:
    void SetUp() override {
        // The members are bound inside the scene's own builder, so a later load of the scene
        // points them at the new objects. The unload test counts on this, and so does the loop
        // that calls SetUp again.
        LoadOnly([this](engine::Engine& e) {
            parent = &e.CreateGameObject("Parent");
            parentRecorder = &parent->AddComponent<Recorder>();
            child = &e.CreateGameObject("Child", &parent->transform());
            childRecorder = &child->AddComponent<Recorder>();
            childListener = &child->AddComponent<Listener>();
            other = &e.CreateGameObject("Other");
            otherRecorder = &other->AddComponent<Recorder>();
        });
        // Drops the lines logged while the scene loads, so each test counts only what it causes
        // itself.
        TakeLog();
    }

    Ref<GameObject> parent, child, other;
    Ref<Recorder> parentRecorder, childRecorder, otherRecorder;
    Ref<Listener> childListener;
};

TEST_F(ReferencesTest, DestroyedThingsReadAsAbsentFromTheEndOfTheFrame) {
    struct Case {
        const char* name;
        // Dereferences the fixture's references when called, not when the table is made, so it
        // hits the objects of the latest SetUp.
        std::function<void()> destroy;
        bool parentGone, childGone, listenerGone;
    };
    const Case cases[] = {
        {"object", [this] { engine.Destroy(*child); }, false, true, true},
        {"component", [this] { engine.Destroy(*childListener); }, false, false, true},
        {"parent with its child", [this] { engine.Destroy(*parent); }, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh load of the scene for each case
        // The request comes from Other, which survives in each case, and in the middle of a frame.
        // LateUpdate of the same frame can then show that the targets are still there.
        Once("Other.Update", [&](Component&) { c.destroy(); });
        // Starts as false so that a LateUpdate hook that never runs fails the test too.
        bool presentInLateUpdate = false;
        Once("Other.LateUpdate", [&](Component&) { presentInLateUpdate = parent && child && childListener; });
        engine.Step(kFrame);
        EXPECT_TRUE(presentInLateUpdate) << "destruction waits for the end of the frame";

        auto check = [](const auto& ref, bool gone, const char* what) {
            if (gone) {
                ExpectAbsent(ref, what);
            } else {
                ExpectPresent(ref, what);
            }
        };
        check(parent, c.parentGone, "parent");
        check(parentRecorder, c.parentGone, "parent's recorder");
        check(child, c.childGone, "child");
        check(childRecorder, c.childGone, "child's recorder");
        check(childListener, c.listenerGone, "child's listener");
        ExpectPresent(other, "other");
        // Only the component case gets here: the child lives on, and looking the listener up
        // through it must agree with the emptied reference.
        if (!c.childGone) {
            EXPECT_EQ(child->GetComponent<Listener>(), nullptr);
        }
        if (!c.parentGone) {
            // Destroying the child must also take it out of its parent's list: empty in the object
            // case, still one child in the component case.
            EXPECT_EQ(parent->transform().children().empty(), c.childGone);
        }
        const Lines log = LifecycleOnly(TakeLog());
        EXPECT_EQ(CountOf(log, "Child.OnDestroy"), c.childGone ? 1 : 0);
        EXPECT_EQ(CountOf(log, "Parent.OnDestroy"), c.parentGone ? 1 : 0);
        // Whatever stays keeps running.
        engine.Step(kFrame);
        EXPECT_EQ(CountOf(TakeLog(), "Other.Update"), 1);
    }
}

TEST_F(ReferencesTest, DestroyingTwiceEndsOnce) {
    // Destruction waits for the end of the frame, so the child can still be dereferenced for the
    // second request and its recorder for the third. The three requests together must give one
    // OnDestroy.
    engine.Destroy(*child);
    engine.Destroy(*child);
    engine.Destroy(*childRecorder);
    engine.Step(kFrame);
    EXPECT_EQ(CountOf(TakeLog(), "Child.OnDestroy"), 1);
}

TEST_F(ReferencesTest, SceneUnloadMakesItsObjectsAbsent) {
    // Copies are needed because the reload binds the fixture's own members to the new objects.
    const Ref<GameObject> oldParent = parent, oldChild = child;
    const Ref<Listener> oldListener = childListener;
    engine.LoadScene(0);
    engine.Step(kFrame);
    ExpectAbsent(oldParent, "parent");
    ExpectAbsent(oldChild, "child");
    ExpectAbsent(oldListener, "child's listener");
    ExpectPresent(child, "the reloaded scene's child");
    EXPECT_EQ(engine.Find("Parent/Child"), child.Get());
}

TEST_F(ReferencesTest, SlotOfADestroyedObjectServesNewOnesWithoutReviving) {
    engine.Destroy(*other);
    engine.Step(kFrame);
    std::vector<Ref<GameObject>> fresh;
    // Creating twenty objects gives a freed slot many chances to be handed out again. The old
    // references must stay empty even if a newcomer sits where their target was.
    for (int i = 0; i < 20; ++i)
        fresh.emplace_back(&engine.CreateGameObject("Fresh"));
    ExpectAbsent(other, "other");
    ExpectAbsent(otherRecorder, "other's recorder");
    for (const auto& ref : fresh)
        ExpectPresent(ref, "fresh");
}

TEST_F(ReferencesTest, RefsConvertAndCompareByTarget) {
    Ref<Component> asComponent = childRecorder;
    // The cast comes first so that both sides are Component pointers, as the converted reference
    // holds.
    EXPECT_EQ(asComponent.Get(), static_cast<Component*>(childRecorder.Get()));
    EXPECT_TRUE(Ref<GameObject>(child.Get()) == child);
    EXPECT_FALSE(child == parent);
    EXPECT_EQ(&child->transform(), &(*child).transform());
    ExpectAbsent(Ref<GameObject>(), "default");
    ExpectAbsent(Ref<GameObject>(nullptr), "null");
}

TEST_F(ReferencesTest, DelayedDestroyFollowsTheGameClock) {
    struct Case {
        double frame;
        double delay;
        double timeScale;
        bool component;
        // The 1-based step in which OnDestroy is expected.
        int frameOfDestroy;
    };
    // The delay is game time: at scale 0.5 a frame of 0.25 adds 0.125, so a delay of 1.0 takes 8
    // frames. Ten additions of 0.1 in double come out just under 1.0, yet frame 10 is expected, so
    // rounding must not cost an extra frame.
    const Case cases[] = {
        {0.25, 1.0, 1.0, false, 4}, {0.25, 1.0, 0.5, false, 8},        {0.1, 0.5, 1.0, false, 5},
        {0.1, 1.0, 1.0, false, 10}, {1.0 / 60.0, 0.5, 1.0, false, 30}, {0.25, 1.0, 1.0, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << ", delay " << c.delay << ", scale "
                                        << c.timeScale << (c.component ? ", component" : ", object"));
        // A new engine for each case starts its clock afresh and keeps the time scale away from
        // the fixture's engine.
        engine::Engine local;
        GameObject& doomed = local.CreateGameObject("Doomed");
        Recorder& recorder = doomed.AddComponent<Recorder>();
        Ref<GameObject> object = &doomed;
        local.clock().timeScale = c.timeScale;
        if (c.component) {
            local.Destroy(recorder, c.delay);
        } else {
            local.Destroy(doomed, c.delay);
        }
        // Stays 0 if nothing is destroyed within 100 frames, which matches no expected value.
        int frame = 0;
        for (int i = 1; i <= 100 && frame == 0; ++i) {
            Log().clear();
            local.Step(c.frame);
            if (CountOf(Log(), "Doomed.OnDestroy") > 0) frame = i;
        }
        EXPECT_EQ(frame, c.frameOfDestroy);
        // Destroying only the recorder leaves its object alive, so the reference holds in just the
        // component case.
        EXPECT_EQ(static_cast<bool>(object), c.component);
    }
}

TEST_F(ReferencesTest, EverythingReadsAbsentOnceTheEngineIsGone) {
    // Held by pointer so that the engine can end in mid-test while the references to its objects
    // live on.
    auto local = std::make_unique<engine::Engine>();
    Ref<GameObject> object = &local->CreateGameObject("Doomed");
    Ref<Recorder> recorder = &object->AddComponent<Recorder>();
    Ref<GameObject> kept = &local->CreateGameObject("Kept");
    local->DontDestroyOnLoad(*kept);
    local->Step(kFrame);
    TakeLog();

    local.reset();
    ExpectAbsent(object, "object");
    ExpectAbsent(recorder, "recorder");
    ExpectAbsent(kept, "persistent object");
    // Kept has no recorder and so adds no line. Doomed is disabled before it is destroyed, even
    // when the whole engine goes.
    EXPECT_EQ(TakeLog(), (Lines{"Doomed.OnDisable", "Doomed.OnDestroy"}));
    // The fixture's engine was there first and must be the current one again after the second is
    // gone.
    EXPECT_EQ(engine::Engine::TryCurrent(), &engine);
}

}  // namespace
}  // namespace enginetest
