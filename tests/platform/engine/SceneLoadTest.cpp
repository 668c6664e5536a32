// Scene loads, persistent objects and finding objects.
#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;
using engine::GameObject;
using engine::Ref;

// Starts each test in the Title scene with one frame already run and an empty log. TitleMenu
// belongs to that scene, while Keeper and its child have been moved out of it to the persistent
// scene. Index 0 of the build list is Title and index 1 is Level, which the tests rely on when
// they load by number.
class SceneLoadTest : public EngineTest {
  protected:
    void SetUp() override {
        engine.SetBuildList({
            {"Title",
             [](engine::Engine& e) {
                 auto& keeper = e.CreateGameObject("Keeper");
                 keeper.AddComponent<Recorder>();
                 // The child hangs under the keeper before the keeper is made persistent, and only
                 // the keeper is named in that call. The child is expected to move with its
                 // parent.
                 e.CreateGameObject("KeeperChild", &keeper.transform()).AddComponent<Recorder>();
                 e.DontDestroyOnLoad(keeper);
                 e.CreateGameObject("TitleMenu").AddComponent<Recorder>();
             }},
            {"Level", [](engine::Engine& e) { e.CreateGameObject("Level").AddComponent<Recorder>(); }},
        });
        // LoadScene only files a request, and the Step after it carries it out. TakeLog then
        // throws away the start-up events, so a test reads only what it caused itself.
        engine.LoadScene(0);
        engine.Step(kFrame);
        TakeLog();
    }
};

TEST_F(SceneLoadTest, LoadHappensAtTheStartOfTheNextFrame) {
    struct Case {
        const char* name;
        std::function<void(engine::Engine&)> load;
    };
    const Case cases[] = {
        {"by index", [](engine::Engine& e) { e.LoadScene(1); }},
        {"by name", [](engine::Engine& e) { e.LoadScene("Level"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before this one ended in Level, so Title is loaded again to give each case the
        // same start.
        engine.LoadScene(0);
        engine.Step(kFrame);
        // The hook is set after the Step above, so it fires in the next one. That puts the load
        // request in the middle of a frame, during Update.
        Once("TitleMenu.Update", [&c](engine::Component& r) { c.load(r.gameObject().engine()); });
        TakeLog();

        engine.Step(kFrame);
        // The frame that asked for the load still runs to its end with the old scene: LateUpdate
        // and OnGUI follow the Update that made the request, and Level has logged nothing.
        EXPECT_EQ(
            Only(TakeLog(), {"TitleMenu.", "Level."}),
            (Lines{"TitleMenu.FixedUpdate", "TitleMenu.Update", "TitleMenu.LateUpdate", "TitleMenu.OnGUI"}));
        EXPECT_EQ(engine.activeScene()->name(), "Title");

        engine.Step(kFrame);
        // The old scene is taken down completely before the new one wakes. No Keeper line may
        // appear here, since persistent objects are neither destroyed nor woken by the change.
        EXPECT_EQ(LifecycleOnly(TakeLog()), (Lines{"TitleMenu.OnDisable", "TitleMenu.OnDestroy",
                                                   "Level.Awake", "Level.OnEnable", "Level.Start"}));
        EXPECT_EQ(engine.activeScene()->name(), "Level");
        EXPECT_EQ(engine.activeScene()->buildIndex(), 1);
        EXPECT_EQ(engine.Find("TitleMenu"), nullptr);
        EXPECT_NE(engine.Find("Level"), nullptr);
    }
}

TEST_F(SceneLoadTest, PersistentObjectsAndTheirChildrenSurviveWithoutWakingAgain) {
    Ref<GameObject> keeper = engine.Find("Keeper");
    Ref<GameObject> child = engine.Find("Keeper/KeeperChild");
    Ref<GameObject> menu = engine.Find("TitleMenu");
    engine.LoadScene(1);
    engine.Step(kFrame);
    engine.LoadScene(0);  // the title scene makes another keeper, as scenes that hold one do
    engine.Step(kFrame);

    ASSERT_TRUE(keeper && child);
    // A Ref follows one object, not a name. The reloaded Title has a new TitleMenu, yet this Ref
    // stays false because the object it pointed to was destroyed.
    EXPECT_FALSE(menu);
    EXPECT_EQ(&keeper->scene(), &engine.persistentScene());
    EXPECT_EQ(&child->scene(), &engine.persistentScene());
    EXPECT_EQ(child->transform().parent(), &keeper->transform());
    const Lines log = TakeLog();
    EXPECT_EQ(LifecycleOnly(Only(log, {"KeeperChild."})),
              (Lines{"KeeperChild.Awake", "KeeperChild.OnEnable", "KeeperChild.Start"}))
        << "only the new scene's copy wakes";
    // The first Step has one KeeperChild and the second has two, which makes 1 + 2 = 3 updates.
    EXPECT_EQ(CountOf(log, "KeeperChild.Update"), 3) << "both copies go on updating";
    // The two roots are the two Keepers; their children live in the same scene but are not roots.
    EXPECT_EQ(engine.persistentScene().RootObjects().size(), 2u);
}

TEST_F(SceneLoadTest, ObjectsOfTheNewSceneSeeEachOtherWhileTheyWake) {
    bool foundLater = false;
    bool foundByPath = false;
    engine.SetBuildList({{"Pair", [](engine::Engine& e) {
                              e.CreateGameObject("First").AddComponent<Recorder>();
                              e.CreateGameObject("Second").AddComponent<Listener>();
                          }}});
    // Second is created after First, so finding it from First's Awake shows that the scene's
    // objects are all built before the first of them wakes.
    Once("First.Awake", [&](engine::Component& c) {
        foundLater = c.gameObject().engine().FindObjectOfType<Listener>() != nullptr;
        foundByPath = c.gameObject().engine().Find("Second") != nullptr;
    });
    engine.LoadScene(0);
    engine.Step(kFrame);
    EXPECT_TRUE(foundLater);
    EXPECT_TRUE(foundByPath);
}

TEST_F(SceneLoadTest, SceneOutsideTheBuildListLogsAnErrorAndLoadsNothing) {
    struct Case {
        const char* name;
        std::function<void(engine::Engine&)> load;
        const char* named;
    };
    const Case cases[] = {
        {"index past the end", [](engine::Engine& e) { e.LoadScene(2); }, "2"},
        {"negative index", [](engine::Engine& e) { e.LoadScene(-1); }, "-1"},
        {"unknown name", [](engine::Engine& e) { e.LoadScene("Credits"); }, "Credits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors of the previous case are dropped, so the count of exactly one below belongs to
        // this case alone.
        logSink.Clear();
        c.load(engine);
        // A load takes effect in the next Step, so the frame must run before the unchanged scene
        // proves anything.
        engine.Step(kFrame);
        // This is an ASSERT because the next line reads element 0.
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find(c.named), std::string::npos) << Errors()[0];
        EXPECT_EQ(engine.activeScene()->name(), "Title");
        EXPECT_NE(engine.Find("TitleMenu"), nullptr);
        EXPECT_TRUE(LifecycleOnly(TakeLog()).empty());
    }
}

TEST_F(SceneLoadTest, BadLoadLeavesAnEarlierValidRequestInPlace) {
    engine.LoadScene(1);
    // The refused request must neither cancel nor replace the one filed just before it.
    engine.LoadScene("Credits");
    engine.Step(kFrame);
    EXPECT_EQ(engine.activeScene()->name(), "Level");
}

TEST_F(SceneLoadTest, ObjectSpawnedByOnDestroyDuringUnloadDoesNotOutliveTheScene) {
    Ref<GameObject> spawned;
    // The hook runs while Title is being unloaded, so the new object is added to a scene that is
    // already going away.
    Once("TitleMenu.OnDestroy", [&](engine::Component& c) {
        spawned = &c.gameObject().engine().CreateGameObject("Debris");
        spawned->AddComponent<Recorder>();
    });
    engine.LoadScene(1);
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_FALSE(spawned);
    EXPECT_EQ(engine.Find("Debris"), nullptr);
    const Lines debris = LifecycleOnly(Only(TakeLog(), {"Debris."}));
    // Debris wakes as soon as its component is added, but it is destroyed before its first frame,
    // so Start is absent from the list.
    EXPECT_EQ(debris, (Lines{"Debris.Awake", "Debris.OnEnable", "Debris.OnDisable", "Debris.OnDestroy"}));
}

TEST_F(SceneLoadTest, FindObjectOfTypeSearchesPersistentThenActiveSceneAndSkipsInactiveObjects) {
    engine.LoadScene(1);
    engine.Step(kFrame);
    GameObject& hidden = engine.CreateGameObject("Hidden");
    hidden.AddComponent<Listener>();
    hidden.SetActive(false);
    GameObject& shown = engine.CreateGameObject("Shown");
    shown.AddComponent<OtherListener>();

    auto names = [](const auto& found) {
        Lines n;
        for (const auto* c : found)
            n.push_back(c->gameObject().name());
        return n;
    };
    EXPECT_EQ(names(engine.FindObjectsOfType<Recorder>()), (Lines{"Keeper", "KeeperChild", "Level"}));
    EXPECT_EQ(engine.FindObjectOfType<Recorder>()->gameObject().name(), "Keeper");
    // The only Listener sits on the inactive object. Shown is active, but its OtherListener does
    // not count as a Listener.
    EXPECT_EQ(engine.FindObjectOfType<Listener>(), nullptr);
    ASSERT_NE(engine.FindObjectOfType<Listener>(true), nullptr);
    EXPECT_EQ(&engine.FindObjectOfType<Listener>(true)->gameObject(), &hidden);
    ASSERT_NE(engine.FindObjectOfType<OtherListener>(), nullptr);
    // Asking for the base type matches every kind of component in the test. The order is the
    // persistent scene first, then the active scene in order of creation.
    EXPECT_EQ(names(engine.FindObjectsOfType<engine::Component>(true)),
              (Lines{"Keeper", "KeeperChild", "Level", "Hidden", "Shown"}));

    engine.Destroy(*engine.Find("Level"));
    engine.Step(kFrame);
    EXPECT_EQ(names(engine.FindObjectsOfType<Recorder>()), (Lines{"Keeper", "KeeperChild"}));
}

TEST_F(SceneLoadTest, FindFollowsPathsThroughEveryLoadedScene) {
    GameObject& menu = *engine.Find("TitleMenu");
    GameObject& panel = engine.CreateGameObject("Panel", &menu.transform());
    GameObject& play = engine.CreateGameObject("Play", &panel.transform());
    GameObject& hiddenPanel = engine.CreateGameObject("Hidden", &menu.transform());
    GameObject& quit = engine.CreateGameObject("Quit", &hiddenPanel.transform());
    // Only the panel is switched off. Quit is never touched itself, but it counts as inactive
    // through its parent, so Find must miss it too.
    hiddenPanel.SetActive(false);

    struct Case {
        const char* path;
        GameObject* active;
        GameObject* includingInactive;
    };
    // The child is reached through the hierarchy, so the expected pointer does not come from the
    // path lookup that the table checks.
    GameObject* keeperChild = &engine.Find("Keeper")->transform().children().at(0)->gameObject();
    const Case cases[] = {
        {"TitleMenu/Panel/Play", &play, &play},
        {"TitleMenu/Panel", &panel, &panel},
        {"Keeper/KeeperChild", keeperChild, keeperChild},
        {"TitleMenu/Hidden/Quit", nullptr, &quit},
        {"TitleMenu/Hidden", nullptr, &hiddenPanel},
        {"TitleMenu/Nope", nullptr, nullptr},
        {"Panel/Play", nullptr, nullptr},  // not from a root
        {"Nope", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(engine.Find(c.path), c.active);
        EXPECT_EQ(engine.FindIncludingInactive(c.path), c.includingInactive);
    }
    EXPECT_EQ(play.Path(), "TitleMenu/Panel/Play");
}

// A name is looked for at every depth: the first active object of it, the persistent scene first.
TEST_F(SceneLoadTest, FindByNameLooksAtEveryDepthAndSkipsInactiveObjects) {
    GameObject& menu = *engine.Find("TitleMenu");
    // This inactive namesake is created first and lies nearer the root than the active one, so a
    // search that ignored activity would return it.
    GameObject& hidden = engine.CreateGameObject("Scripts", &menu.transform());
    hidden.SetActive(false);
    GameObject& panel = engine.CreateGameObject("Panel", &menu.transform());
    GameObject& deep = engine.CreateGameObject("Scripts", &panel.transform());
    EXPECT_EQ(engine.FindByName("Scripts"), &deep);
    EXPECT_EQ(engine.Find("Scripts"), nullptr) << "a path starts at a root";
    EXPECT_EQ(engine.FindByName("KeeperChild"),
              &engine.Find("Keeper")->transform().children().at(0)->gameObject());
    EXPECT_EQ(engine.FindByName("Nope"), nullptr);
}

TEST_F(SceneLoadTest, FindPrefersTheActiveOneOfTwoRootsWithTheSameName) {
    GameObject& first = engine.CreateGameObject("Twin");
    GameObject& second = engine.CreateGameObject("Twin");
    // With the earlier twin inactive, Find has to pass over its first match and go on, while
    // FindIncludingInactive stops at it.
    first.SetActive(false);
    EXPECT_EQ(engine.Find("Twin"), &second);
    EXPECT_EQ(engine.FindIncludingInactive("Twin"), &first);
}

}  // namespace
}  // namespace enginetest
