// Copies made at run time, of prefabs and of objects built from scene data: what they are built
// with, where their references lead, and when they wake.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/engine/SceneData.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using Lines = std::vector<std::string>;

// A bullet's aim: a number, a reference into its own hierarchy and one outside it.
class Aim final : public engine::Component {
    POUNCE_COMPONENT(Aim)

  public:
    float speed = 0.0f;
    // Written in the data as a path from the scene root, such as "Pool/bullet_normal 1/Tip". In a
    // copy it has to lead to the copy's own child, although the path in the data still names the
    // original's.
    engine::Ref<GameObject> tip;
    engine::Ref<GameObject> target;
    // Refers to a component, yet the data gives the path of the object that holds it; the field's
    // type picks the Recorder there.
    engine::Ref<Recorder> tipRecorder;
    // The scene's data puts one entry inside the hierarchy and one outside it, so both kinds of
    // reference are resolved within a single list.
    std::vector<engine::Ref<GameObject>> marks;
};

// The type is built on the first call and kept in a function-local static, so later calls return
// the same object. The strings are the keys used under "fields" in the JSON below, so renaming one
// here means renaming it there.
const engine::ComponentType& Aim::StaticType() {
    static const auto type = engine::TypeBuilder<Aim>("Aim")
                                 .Field("speed", &Aim::speed)
                                 .Field("tip", &Aim::tip)
                                 .Field("target", &Aim::target)
                                 .Field("tipRecorder", &Aim::tipRecorder)
                                 .Field("marks", &Aim::marks)
                                 .Build();
    return type;
}

// The scene: a player, and a template bullet under a pool, as the game's scenes hold them; the
// prefab: the same bullet.
constexpr const char* kBulletPrefab = R"({"name": "bullet_normal", "tag": "Bullet", "layer": 8,
    "components": [{"type": "Recorder"},
                   {"type": "Aim", "fields": {"speed": 12.5, "tip": "bullet_normal/Tip",
                                              "target": "Player"}}],
    "children": [{"name": "Tip", "position": [0, 0, 1], "components": [{"type": "Recorder"}]}]})";
// The template differs from the prefab on purpose: speed 3 against 12.5, scale 2 against 1, no tag
// or layer. A copy built from the wrong source therefore shows in the values. The pool stands at
// height 5, so the template's local position (1, 0, 0) is (1, 5, 0) in the world.
constexpr const char* kScene = R"({"objects": [
    {"name": "Player", "components": [{"type": "Recorder"}]},
    {"name": "Pool", "position": [0, 5, 0], "children": [
        {"name": "bullet_normal 1", "position": [1, 0, 0], "scale": [2, 2, 2],
         "components": [{"type": "Recorder"},
                        {"type": "Aim", "fields": {"speed": 3, "tip": "Pool/bullet_normal 1/Tip",
                                                   "target": "Player",
                                                   "tipRecorder": "Pool/bullet_normal 1/Tip",
                                                   "marks": ["Pool/bullet_normal 1/Tip", "Player"]}}],
         "children": [{"name": "Tip", "components": [{"type": "Recorder"}]}]}]},
    {"prefab": "Bullet", "position": [0, 0, 7]}]})";

class InstantiateTest : public EngineTest {
  protected:
    // The order matters: the component types and the prefab file have to be there before the scene
    // is loaded, because its data names both types and places the prefab "Bullet".
    InstantiateTest() {
        registry.Add(Recorder::StaticType());
        registry.Add(Aim::StaticType());
        testing_support::WriteFile(dir.Path() / "prefabs" / "Bullet.json", kBulletPrefab);
        const engine::SceneContext context{registry, dir.Path() / "prefabs"};
        engine.SetSceneContext(context);
        // The context is captured by copy, since it is a local of this constructor and the loader
        // runs again when a test calls LoadScene(0).
        LoadOnly([context](engine::Engine& e) {
            std::vector<std::string> problems;
            engine::SceneData::FromText(kScene, "Level.json", problems)->Instantiate(e, context, problems);
            EXPECT_TRUE(problems.empty()) << problems.front();
        });
        // One full frame lets the scene's objects wake and start; dropping the log afterwards
        // leaves each test with the events it causes itself.
        engine.Step(kFrame);
        TakeLog();
    }

    // Looked up anew on each call, because a reload replaces the object, and with inactive objects
    // included, because one test switches the template off.
    GameObject& Template() const { return *engine.FindIncludingInactive("Pool/bullet_normal 1"); }
    std::size_t Objects() const { return engine.activeScene()->objects().size(); }

    testing_support::TempDir dir;
    engine::ComponentRegistry registry;
};

void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " [" << i << "]";
}

// Four kinds of source go through one set of checks: a prefab file, an object from scene data, a
// prefab placed by the scene, and a copy. The expected values come from the data each one was
// first built from.
TEST_F(InstantiateTest, CopiesAreBuiltFromTheirDataWithReferencesIntoThemselves) {
    // A quarter turn about the vertical axis takes forward from (0, 0, 1) to (1, 0, 0), which is
    // the value checked below.
    const Quat turned = engine::QuatFromEuler({0, 90, 0});
    struct Case {
        const char* what;
        // A function rather than a finished object, so that each copy is made inside the loop,
        // under its own trace.
        std::function<GameObject*()> make;
        std::string name;
        Vec3 scale;
        float speed;
        std::string tag;
        int layer;
    };
    const Case cases[] = {
        {"prefab",
         [&] {
             return engine.Instantiate("Bullet", {1, 2, 3}, turned);
         },
         "bullet_normal(Clone)",
         {1, 1, 1},
         12.5f,
         "Bullet",
         8},
        {"scene object",
         [&] {
             return engine.Instantiate(Template(), {1, 2, 3}, turned);
         },
         "bullet_normal 1(Clone)",
         {2, 2, 2},
         3.0f,
         "Untagged",
         0},
        {"prefab placed in the scene",
         [&] {
             // The placed prefab goes by the name in its data, "bullet_normal", not by its file
             // name. The copy made by the first case is called "bullet_normal(Clone)" and so does
             // not match.
             return engine.Instantiate(*engine.Find("bullet_normal"), {1, 2, 3}, turned);
         },
         "bullet_normal(Clone)",
         {1, 1, 1},
         12.5f,
         "Bullet",
         8},
        {"copy of a copy",
         [&] {
             // The first copy stands at (9, 9, 9), so a second one that kept its source's place
             // would fail the position check. The suffix is added to the source's present name,
             // hence "(Clone)(Clone)".
             GameObject* first = engine.Instantiate("Bullet", {9, 9, 9}, Quat{1, 0, 0, 0});
             return engine.Instantiate(*first, {1, 2, 3}, turned);
         },
         "bullet_normal(Clone)(Clone)",
         {1, 1, 1},
         12.5f,
         "Bullet",
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* copy = c.make();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name(), c.name);
        // Without a parent argument the copy goes to the root of the scene, even when its original
        // sits under the pool.
        EXPECT_EQ(copy->transform().parent(), nullptr);
        EXPECT_EQ(&copy->scene(), engine.activeScene());
        // The position passed in is a world position and replaces the one in the data, while the
        // scale has no argument and is taken over.
        ExpectNear(copy->transform().position(), {1, 2, 3}, "position");
        ExpectNear(copy->transform().forward(), {1, 0, 0}, "forward");
        ExpectNear(copy->transform().localScale, c.scale, "scale");
        EXPECT_EQ(copy->tag(), c.tag);
        EXPECT_EQ(copy->layer(), c.layer);
        // The Recorder and the Aim; the transform is not counted in this list.
        ASSERT_EQ(copy->components().size(), 2u);
        ASSERT_NE(copy->GetComponent<Recorder>(), nullptr);
        const Aim* aim = copy->GetComponent<Aim>();
        ASSERT_NE(aim, nullptr);
        EXPECT_FLOAT_EQ(aim->speed, c.speed);
        engine::Transform* tip = copy->transform().Find("Tip");
        ASSERT_NE(tip, nullptr);
        // Looking the data's path up in the scene would give the original's child, so comparing
        // addresses shows that the reference was turned to the copy.
        EXPECT_EQ(aim->tip.Get(), &tip->gameObject()) << "the copy's own child";
        EXPECT_EQ(aim->target.Get(), engine.Find("Player")) << "the same outside object";
        EXPECT_TRUE(Errors().empty());
    }
}

// Copies look their outside references up once while nothing moves; any change is seen.
TEST_F(InstantiateTest, OutsideReferencesOfLaterCopiesFollowChangesToTheScene) {
    // Each case first makes one copy, which looks up "Player", then changes what that name leads
    // to, then makes a second copy that must see the change.
    struct Case {
        const char* what;
        std::function<void()> before;   // ahead of the first copy
        std::function<void()> between;  // after the first copy, ahead of the second
    };
    GameObject* player = engine.Find("Player");
    GameObject* second = nullptr;
    const Case cases[] = {
        {"renamed, and another takes the name", [] {},
         [&] {
             player->SetName("Old Player");
             engine.CreateGameObject("Player");
         }},
        {"destroyed, and another takes the name", [] {},
         [&] {
             engine.Destroy(*player);
             // Destroy takes effect during the frame, so the step removes the old player before
             // the new one takes its name.
             engine.Step(kFrame);
             engine.CreateGameObject("Player");
         }},
        {"another of the name kept across loads", [&] { second = &engine.CreateGameObject("Player"); },
         [&] { engine.DontDestroyOnLoad(*second); }},
        {"moved under another object", [&] { engine.CreateGameObject("Player"); },
         [&] { player->transform().SetParent(&engine.Find("Pool")->transform()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        // Held as a Ref and not as a plain pointer, because one case destroys the player before
        // the value is read again.
        const engine::Ref<GameObject> first =
            engine.Instantiate(Template(), {}, Quat{1, 0, 0, 0})->GetComponent<Aim>()->target;
        ASSERT_EQ(first.Get(), player);
        c.between();
        // The expected answer comes from the engine's own lookup, so the test does not repeat its
        // search order. In the third case that lookup prefers the object kept across loads,
        // although it was created later.
        GameObject* expected = engine.FindIncludingInactive("Player");
        ASSERT_NE(expected, nullptr);
        ASSERT_NE(expected, first.Get()) << "the change gives another answer";
        EXPECT_EQ(engine.Instantiate(Template(), {}, Quat{1, 0, 0, 0})->GetComponent<Aim>()->target.Get(),
                  expected);
        // A fresh scene for the next case.
        engine.LoadScene(0);
        engine.Step(kFrame);
        // Kept objects survive the reload, and a second "Player" among them would answer the
        // lookups of the next case. The step that follows carries out the destruction.
        for (GameObject* kept : engine.persistentScene().RootObjects())
            engine.Destroy(*kept);
        engine.Step(kFrame);
        // The reload built a new player, so the old pointer must not be used by the next case.
        player = engine.Find("Player");
    }
}

// Scale, tag and layer are read from the live object, but component fields come from the scene
// data. So the copy has speed 3 although the original now holds 99.
TEST_F(InstantiateTest, ALiveCopyTakesTheOriginalsStateButNotItsFieldsChangedAtRunTime) {
    GameObject& original = Template();
    original.transform().localScale = {4, 4, 4};
    original.SetTag("Spent");
    original.SetLayer(3);
    original.GetComponent<Aim>()->speed = 99.0f;

    engine::Transform& pool = engine.Find("Pool")->transform();
    // The position is in world space even when a parent is given: (0, 5, 2) under a pool at (0, 5,
    // 0) becomes the local position (0, 0, 2).
    GameObject* copy = engine.Instantiate(original, {0, 5, 2}, Quat{1, 0, 0, 0}, &pool);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &pool);
    ExpectNear(copy->transform().localPosition, {0, 0, 2}, "local position under the pool");
    ExpectNear(copy->transform().localScale, {4, 4, 4}, "scale");
    EXPECT_EQ(copy->tag(), "Spent");
    EXPECT_EQ(copy->layer(), 3);
    EXPECT_FLOAT_EQ(copy->GetComponent<Aim>()->speed, 3.0f);
    EXPECT_EQ(copy->GetComponent<Aim>()->tip.Get(), &copy->transform().Find("Tip")->gameObject());
    EXPECT_EQ(original.GetComponent<Aim>()->tip.Get(), &original.transform().Find("Tip")->gameObject())
        << "the original keeps its own";
}

TEST_F(InstantiateTest, CopiesWakeAtOnceAndStartInTheNextFrame) {
    // The copy is made in the middle of a frame, from another component's Update, as a shooting
    // player would do it.
    Once("Player.Update", [&](engine::Component&) { engine.Instantiate("Bullet", {}, Quat{1, 0, 0, 0}); });
    engine.Step(kFrame);
    // The root's hooks come before the child's, and each Awake is followed directly by its own
    // OnEnable. No Start appears, although the rest of the frame has run.
    EXPECT_EQ(LifecycleOnly(TakeLog()), (Lines{"bullet_normal(Clone).Awake", "bullet_normal(Clone).OnEnable",
                                               "Tip.Awake", "Tip.OnEnable"}));
    engine.Step(kFrame);
    const Lines next = Only(TakeLog(), {"bullet_normal(Clone).", "Tip."});
    EXPECT_EQ(LifecycleOnly(next), (Lines{"bullet_normal(Clone).Start", "Tip.Start"}));
    // Start and the first Update fall in the same frame.
    EXPECT_EQ(CountOf(next, "bullet_normal(Clone).Update"), 1);
}

TEST_F(InstantiateTest, AnInactiveOriginalGivesAnInactiveCopyThatWakesWhenActivated) {
    Template().SetActive(false);
    // Drops the OnDisable lines caused by switching the template off.
    TakeLog();
    GameObject* copy = engine.Instantiate(Template(), {}, Quat{1, 0, 0, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    // The child is inactive through its parent, so it must not wake either.
    EXPECT_FALSE(copy->transform().Find("Tip")->gameObject().activeInHierarchy());
    engine.Step(kFrame);
    EXPECT_TRUE(LifecycleOnly(TakeLog()).empty());

    copy->SetActive(true);
    // The log is read without a step in between, which shows that the hooks run inside SetActive
    // itself.
    EXPECT_EQ(LifecycleOnly(TakeLog()),
              (Lines{"bullet_normal 1(Clone).Awake", "bullet_normal 1(Clone).OnEnable", "Tip.Awake",
                     "Tip.OnEnable"}));
}

TEST_F(InstantiateTest, WhatCannotBeCopiedIsAnErrorLineAndNothingIsMade) {
    // Placed under the pool so that the error line has to give the full path, "Pool/Made", and not
    // just the name.
    GameObject& made = engine.CreateGameObject("Made", &engine.Find("Pool")->transform());
    struct Case {
        const char* what;
        std::function<GameObject*()> make;
        std::string error;
    };
    const Case cases[] = {
        {"unknown prefab",
         [&] {
             return engine.Instantiate("Nope", {}, Quat{1, 0, 0, 0});
         },
         "Instantiate: prefab 'Nope' cannot be read from " + (dir.Path() / "prefabs" / "Nope.json").string() +
             ": No such file or directory"},
        {"prefab name that leads out of the folder",
         [&] {
             // The error text matters here: it shows that the name itself was refused, and not
             // that a file was looked for and missed.
             return engine.Instantiate("../Bullet", {}, Quat{1, 0, 0, 0});
         },
         "Instantiate: prefab name '../Bullet' is not a plain name"},
        {"object created in code",
         [&] {
             return engine.Instantiate(made, {}, Quat{1, 0, 0, 0});
         },
         "Instantiate: 'Pool/Made' was created in code and has no data to copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logSink.Clear();
        const std::size_t before = Objects();
        EXPECT_EQ(c.make(), nullptr);
        // The object count shows that a failed call leaves nothing half built in the scene.
        EXPECT_EQ(Objects(), before);
        // Compared as a whole list, so a second error line for the same failure would also fail
        // the test.
        EXPECT_EQ(Errors(), Lines{c.error});
    }
}

// Does without the fixture, whose constructor would give the engine a scene context.
TEST(InstantiateWithoutContentTest, APrefabNeedsTheEnginesSceneContext) {
    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    serviceSet.log = &logSink;
    // The sink and the services are declared ahead of the engine, so they are in place when it is
    // built and are destroyed after it.
    const services::ScopedServices scoped(serviceSet);
    engine::Engine engine;
    EXPECT_EQ(engine.Instantiate("Bullet", {}, Quat{1, 0, 0, 0}), nullptr);
    EXPECT_EQ(logSink.Texts(services::LogLevel::Error),
              Lines{"Instantiate: no content to read prefab 'Bullet' from"});
}

// The copies are made while the engine is running its Update pass, so its component lists grow a
// thousandfold under it. No component may be skipped, run twice or started early because of that.
TEST_F(InstantiateTest, AThousandCopiesMadeInOneUpdateEachWakeOnceAndStartTogether) {
    constexpr int kCopies = 1000;
    std::vector<engine::Ref<GameObject>> copies;
    Once("Player.Update", [&](engine::Component&) {
        for (int i = 0; i < kCopies; ++i)
            copies.emplace_back(
                engine.Instantiate(Template(), {static_cast<float>(i), 0, 0}, Quat{1, 0, 0, 0}));
    });
    engine.Step(kFrame);
    Lines log = TakeLog();
    EXPECT_EQ(CountOf(log, "bullet_normal 1(Clone).Awake"), kCopies);
    EXPECT_EQ(CountOf(log, "bullet_normal 1(Clone).Start"), 0);
    EXPECT_EQ(CountOf(log, "bullet_normal 1(Clone).Update"), 0) << "new components wait for their Start";
    // The original still gets exactly one Update in the frame that adds the copies.
    EXPECT_EQ(CountOf(log, "bullet_normal 1.Update"), 1);

    engine.Step(kFrame);
    log = TakeLog();
    EXPECT_EQ(CountOf(log, "bullet_normal 1(Clone).Start"), kCopies);
    EXPECT_EQ(CountOf(log, "bullet_normal 1(Clone).Update"), kCopies);
    for (const auto& copy : copies) {
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetComponent<Aim>()->tip.Get(), &copy->transform().Find("Tip")->gameObject());
    }
}

// A copy used again: whatever its last use changed goes back to the original's present state.
TEST_F(InstantiateTest, ARestoredCopyTakesTheOriginalsStateWithReferencesIntoItself) {
    // Every kind of state is changed first, on the root, on the child and in the fields, so that
    // anything RestoreCopy leaves out shows up below.
    GameObject& original = Template();
    GameObject* copy = engine.Instantiate(original, {0, 0, 9}, Quat{1, 0, 0, 0});
    ASSERT_NE(copy, nullptr);
    // Kept by reference because the child is renamed further down and could then no longer be
    // found as "Tip".
    GameObject& tip = copy->transform().Find("Tip")->gameObject();
    GameObject* player = engine.Find("Player");
    // Lets the copy start, so that a repeated Awake or Start after the restore would be seen in
    // the log.
    engine.Step(kFrame);

    Aim& aim = *copy->GetComponent<Aim>();
    aim.speed = 40.0f;
    aim.tip = player;
    aim.target = nullptr;
    aim.tipRecorder = nullptr;
    // Three entries where the original has two, so the list has to shrink as well as change.
    aim.marks = {player, player, player};
    copy->SetTag("Spent");
    copy->SetLayer(5);
    copy->transform().localScale = {1, 1, 1};
    copy->GetComponent<Recorder>()->SetEnabled(false);
    tip.SetName("Bent");
    tip.transform().localPosition = {0, 3, 0};
    tip.SetActive(false);
    auto& added = copy->AddComponent<SecondRecorder>();
    added.SetEnabled(false);
    // Unlike Instantiate, which reads fields from the data, a restore reads them from the live
    // original: 7 is expected below, not the authored 3.
    original.GetComponent<Aim>()->speed = 7.0f;  // the original's state now, not as authored
    TakeLog();

    ASSERT_TRUE(engine.RestoreCopy(*copy, original));
    EXPECT_FLOAT_EQ(aim.speed, 7.0f);
    EXPECT_EQ(aim.tip.Get(), &tip) << "into the copy's own subtree";
    EXPECT_EQ(aim.target.Get(), player) << "outside it, the original's";
    EXPECT_EQ(aim.tipRecorder.Get(), tip.GetComponent<Recorder>());
    EXPECT_EQ(aim.marks, (std::vector<engine::Ref<GameObject>>{&tip, player}));
    EXPECT_EQ(copy->tag(), "Untagged");
    EXPECT_EQ(copy->layer(), 0);
    ExpectNear(copy->transform().localScale, {2, 2, 2}, "scale");
    // The root's place belongs to whoever uses the copy again; the original's would be (1, 5, 0).
    // Children do go back to their places.
    ExpectNear(copy->transform().position(), {0, 0, 9}, "the root stays where it is");
    EXPECT_EQ(copy->name(), "bullet_normal 1(Clone)");
    EXPECT_TRUE(copy->GetComponent<Recorder>()->enabled());
    EXPECT_EQ(tip.name(), "Tip");
    ExpectNear(tip.transform().localPosition, {0, 0, 0}, "the child's place");
    EXPECT_TRUE(tip.activeSelf());
    EXPECT_FALSE(added.enabled()) << "what the copy has beyond the original is its own";
    EXPECT_EQ(LifecycleOnly(Only(TakeLog(), {"bullet_normal 1(Clone)."})),
              (Lines{"bullet_normal 1(Clone).OnEnable"}))
        << "enabled again, nothing woken again";
}

// Each case changes the copy's children or components so that they no longer match the original
// one to one. RestoreCopy has to find that out before it writes anything.
TEST_F(InstantiateTest, ACopyThatNoLongerHasTheOriginalsShapeIsLeftAsItIs) {
    struct Case {
        const char* what;
        std::function<void(GameObject& copy)> change;
    };
    const Case cases[] = {
        {"a child gone", [&](GameObject& copy) { copy.transform().Find("Tip")->SetParent(nullptr); }},
        {"a child more", [&](GameObject& copy) { engine.CreateGameObject("Extra", &copy.transform()); }},
        {"a component gone", [&](GameObject& copy) { engine.Destroy(*copy.GetComponent<Recorder>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* copy = engine.Instantiate(Template(), {}, Quat{1, 0, 0, 0});
        ASSERT_NE(copy, nullptr);
        c.change(*copy);
        // A destroyed component is still on its object until the frame has run.
        engine.Step(kFrame);
        copy->GetComponent<Aim>()->speed = 40.0f;
        EXPECT_FALSE(engine.RestoreCopy(*copy, Template()));
        // The speed set just before is untouched, so a refused restore has not written part of the
        // state.
        EXPECT_FLOAT_EQ(copy->GetComponent<Aim>()->speed, 40.0f);
    }
    GameObject& original = Template();
    EXPECT_FALSE(engine.RestoreCopy(original, original)) << "an object is no copy of itself";
}

}  // namespace
}  // namespace enginetest
