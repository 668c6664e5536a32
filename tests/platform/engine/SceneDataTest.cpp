// Scenes built from JSON: prefabs that expand without end or past the limits are refused before
// anything of them is built, keys of the wrong kind are reported, and references find what
// Engine::FindIncludingInactive finds.
#include "platform/engine/SceneData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace enginetest {
namespace {

using engine::GameObject;

// Names another object by path.
class Pointer final : public engine::Component {
    // Also declares StaticType, which is defined below the class.
    POUNCE_COMPONENT(Pointer)

  public:
    engine::Ref<GameObject> target;
};

const engine::ComponentType& Pointer::StaticType() {
    // Built on the first call and kept, so each call returns the same type object. The text
    // 'target' is the key that scenes use under 'fields'.
    static const auto type =
        engine::TypeBuilder<Pointer>("Pointer").Field("target", &Pointer::target).Build();
    return type;
}

class SceneDataTest : public EngineTest {
  protected:
    // Scenes name components by type, so the ones these tests use have to be in the registry
    // before a scene is built.
    SceneDataTest() {
        registry.Add(Recorder::StaticType());
        registry.Add(Pointer::StaticType());
    }

    void Prefab(const std::string& name, const std::string& text) {
        // Writes into the same folder that Build passes in its context, under the name by which a
        // scene asks for the prefab.
        testing_support::WriteFile(dir.Path() / "prefabs" / (name + ".json"), text);
    }
    // A prefab of one object holding `count` of `inner` (a plain object where `inner` is empty).
    void Holding(const std::string& name, int count, const std::string& inner) {
        // Holding 'Twig' with count 2 and inner 'Leaf' gives an object named Twig whose children
        // are two entries that place the prefab Leaf. With count 0 the list of children is empty
        // and the prefab is a single object.
        std::string children;
        for (int i = 0; i < count; ++i)
            children += std::string(i ? "," : "") + R"({"prefab": ")" + inner + R"("})";
        Prefab(name, R"({"name": ")" + name + R"(", "children": [)" + children + "]}");
    }

    // Builds `text` dormant into the active scene; the problems found are kept.
    void Build(const std::string& text, engine::SceneLimits limits = {}) {
        // An entry that is refused does not make the scene missing: it shows in the problems and
        // in the object count. A failed assertion leaves only this helper, and the calling test
        // goes on.
        auto scene = engine::SceneData::FromText(text, "Level.json", problems);
        ASSERT_TRUE(scene.has_value());
        const engine::SceneContext context{registry, dir.Path() / "prefabs", nullptr, limits};
        engine.BuildDormant([&](engine::Engine& e) { scene->Instantiate(e, context, problems); });
    }
    // The list is flat: children count as well as roots, so one object with one child gives 2.
    std::size_t Objects() const { return engine.activeScene()->objects().size(); }
    // Looks for a part of a message, for tests that do not compare the whole list.
    bool Reported(const std::string& part) const {
        return std::any_of(problems.begin(), problems.end(),
                           [&part](const std::string& p) { return p.find(part) != std::string::npos; });
    }
    std::string AllProblems() const {
        std::string all;
        for (const std::string& problem : problems)
            all += problem + "\n";
        return all;
    }

    testing_support::TempDir dir;
    engine::ComponentRegistry registry;
    // Collected over the whole test, so tests that build several scenes clear it before each one.
    std::vector<std::string> problems;
};

TEST_F(SceneDataTest, PrefabsThatPlaceEachOtherWithoutEndAreRefusedBeforeAnythingIsBuilt) {
    // Mirror places itself. Floor and Stairs place each other, so the circle can be entered from
    // either side.
    Holding("Mirror", 1, "Mirror");
    Holding("Floor", 2, "Stairs");
    Holding("Stairs", 1, "Floor");
    struct Case {
        const char* scene;
        const char* reported;
    };
    // The message names the entry at the top of the scene, by its own name if it has one, even
    // where the circle starts in a child. The chain begins at the prefab the scene places and ends
    // with the first one that comes round again.
    const Case cases[] = {
        {R"({"objects": [{"prefab": "Mirror"}]})",
         "object 'Mirror' is not built: prefabs place each other without end (Mirror > Mirror)"},
        {R"({"objects": [{"name": "Tower", "children": [{"prefab": "Floor"}]}]})",
         "object 'Tower' is not built: prefabs place each other without end (Floor > Stairs > Floor)"},
        {R"({"objects": [{"prefab": "Stairs", "name": "Up"}]})",
         "object 'Up' is not built: prefabs place each other without end (Stairs > Floor > Stairs)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        problems.clear();
        Build(c.scene);
        // Exactly one problem is expected, also for Floor, which holds Stairs twice.
        EXPECT_EQ(problems, std::vector<std::string>{std::string("Level.json: ") + c.reported})
            << AllProblems();
        // Tower is a plain object, yet it is not built either: a refusal covers the whole top
        // entry, not just the child that caused it.
        EXPECT_EQ(Objects(), 0u);
    }
}

TEST_F(SceneDataTest, FanOutPastTheObjectLimitIsRefusedByItsPrefabs) {
    // Six levels of ten each: over a million objects from six small files.
    Holding("Leaf", 0, "");
    // A prefab counts itself and all it holds: Twig is 11 objects, Branch 111, Bough 1111, Trunk
    // 11111 and Tree 111111, which is past the limit of 100000.
    Holding("Twig", 10, "Leaf");
    Holding("Branch", 10, "Twig");
    Holding("Bough", 10, "Branch");
    Holding("Trunk", 10, "Bough");
    Holding("Tree", 10, "Trunk");
    // The refused entry stands between two plain ones, so both what comes before it and what comes
    // after it are seen to be built.
    Build(R"({"objects": [{"name": "Lamp"}, {"name": "Forest", "prefab": "Tree"}, {"name": "Bench"}]})");
    EXPECT_EQ(
        problems,
        std::vector<std::string>{"Level.json: object 'Forest' is not built: it expands to more than 100000 "
                                 "objects through prefabs Tree > Trunk > Bough > Branch > Twig > Leaf"})
        << AllProblems();
    // The rest of the scene is built.
    EXPECT_EQ(Objects(), 2u);
    EXPECT_NE(engine.FindIncludingInactive("Bench"), nullptr);
}

TEST_F(SceneDataTest, EntriesAreAdmittedUntilTheSceneIsFull) {
    Holding("Crate", 0, "");
    Holding("Stack", 4, "Crate");  // five objects
    // Lowers only the object limit; the other limits keep their defaults.
    engine::SceneLimits limits;
    limits.maxObjects = 12;
    // A and B take 5 objects each, which makes 10. C would make 15 and is refused. D with its
    // child makes exactly 12, so a refusal does not keep out a smaller entry that comes later.
    Build(R"({"objects": [{"prefab": "Stack", "name": "A"}, {"prefab": "Stack", "name": "B"},
                          {"prefab": "Stack", "name": "C"}, {"name": "D", "children": [{"name": "E"}]}]})",
          limits);
    // C is small enough by itself, so the message gives its exact size and the total it would
    // pass, unlike the message for an entry that is too large alone.
    EXPECT_EQ(problems,
              std::vector<std::string>{"Level.json: object 'C' is not built: it expands to 5 objects, "
                                       "which would take the scene past 12 through prefabs Stack > Crate"})
        << AllProblems();
    EXPECT_EQ(Objects(), 12u) << "exactly the limit fits";
    EXPECT_NE(engine.FindIncludingInactive("D/E"), nullptr);
    EXPECT_EQ(engine.FindIncludingInactive("C"), nullptr);
}

TEST_F(SceneDataTest, NestingPastTheLimitsIsRefused) {
    // Nine prefabs inside each other, one more than may nest.
    for (int i = 0; i < 9; ++i)
        Holding("P" + std::to_string(i), i < 8 ? 1 : 0, "P" + std::to_string(i + 1));
    // Built from the inside out: L9 is wrapped in L8, that in L7, up to L1, which gives nine
    // levels of objects in a single prefab with no other prefab inside.
    std::string deep = R"({"name": "L9"})";
    for (int level = 8; level >= 1; --level)
        deep = R"({"name": "L)" + std::to_string(level) + R"(", "children": [)" + deep + "]}";
    Prefab("Deep", deep);
    engine::SceneLimits shallow;
    // One level fewer than Deep has, so it is refused for its objects while the limit on nested
    // prefabs plays no part.
    shallow.maxDepth = 8;

    struct Case {
        const char* scene;
        engine::SceneLimits limits;
        const char* reported;
    };
    // P0 to P8 are nine prefabs in a chain, and P1 to P8 are eight, which fits. In the last case
    // P8 is fine under Top and Deep is not, so the message must name Deep although P8 comes first.
    // An entry without a name goes by its prefab's name, so it is called 'Deep', not 'L1'.
    const Case cases[] = {
        {R"({"objects": [{"prefab": "P0"}]})",
         {},
         "object 'P0' is not built: prefab 'P0' nests too deep: more than 8 prefabs inside each other "
         "(P0 > P1 > P2 > P3 > P4 > P5 > P6 > P7 > P8)"},
        {R"({"objects": [{"prefab": "P1"}, {"prefab": "P0"}]})",
         {},
         "object 'P0' is not built: prefab 'P0' nests too deep"},  // P1 alone fits; measured once, it counts
                                                                   // within P0
        {R"({"objects": [{"prefab": "Deep"}]})", shallow,
         "object 'Deep' is not built: it nests more than 8 levels of objects deep through prefab Deep"},
        {R"({"objects": [{"name": "Top", "children": [{"prefab": "P8"}, {"prefab": "Deep"}]}]})", shallow,
         "object 'Top' is not built: it nests more than 8 levels of objects deep through prefab Deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        problems.clear();
        Build(c.scene, c.limits);
        ASSERT_EQ(problems.size(), 1u) << AllProblems();
        // Searches for a part because the message starts with the file's name and the second case
        // gives only the beginning of the reason.
        EXPECT_NE(problems[0].find(c.reported), std::string::npos) << problems[0];
    }
    // Within the limits the same prefabs build in full.
    problems.clear();
    engine::SceneLimits fits;
    // Deep's nine levels are now exactly the limit, and P1 brings the eight nested prefabs that
    // are still allowed.
    fits.maxDepth = 9;
    Build(R"({"objects": [{"prefab": "Deep", "name": "Fits"}, {"prefab": "P1"}]})", fits);
    EXPECT_EQ(problems, std::vector<std::string>{}) << AllProblems();
    // The path starts with 'Fits' and not 'L1': a name given in the scene replaces that of the
    // prefab's root.
    EXPECT_NE(engine.FindIncludingInactive("Fits/L2/L3/L4/L5/L6/L7/L8/L9"), nullptr);
    EXPECT_NE(engine.FindIncludingInactive("P1/P2/P3/P4/P5/P6/P7/P8"), nullptr);
}

TEST_F(SceneDataTest, KeysOfTheWrongKindAreReportedAndLeaveTheDefault) {
    struct Case {
        const char* object;  // the one object of the scene
        const char* reported;
        std::function<void(const GameObject&)> check;
    };
    // A bad key costs only itself, and the object is still built. A message gives the kind of
    // value it found, not the value, so 32 and 2.5 are both described as a number. A component
    // with a bad 'enabled' or 'fields' is still added with its defaults, while an entry that is no
    // object, or whose type is no text, adds none.
    const Case cases[] = {
        {R"({"name": 5})", "object 'GameObject': 'name' must be a text, not a number",
         [](const GameObject& o) { EXPECT_EQ(o.name(), "GameObject"); }},
        {R"({"name": "A", "tag": true})", "object 'A': 'tag' must be a text, not true or false",
         [](const GameObject& o) { EXPECT_EQ(o.tag(), "Untagged"); }},
        {R"({"name": "A", "layer": "3"})",
         "object 'A': 'layer' must be a whole number from 0 to 31, not a text",
         [](const GameObject& o) { EXPECT_EQ(o.layer(), 0); }},
        {R"({"name": "A", "layer": 32})",
         "object 'A': 'layer' must be a whole number from 0 to 31, not a number",
         [](const GameObject& o) { EXPECT_EQ(o.layer(), 0); }},
        {R"({"name": "A", "layer": 2.5})",
         "object 'A': 'layer' must be a whole number from 0 to 31, not a number",
         [](const GameObject& o) { EXPECT_EQ(o.layer(), 0); }},
        {R"({"name": "A", "active": "false"})", "object 'A': 'active' must be true or false, not a text",
         [](const GameObject& o) { EXPECT_TRUE(o.activeSelf()); }},
        {R"({"name": "A", "children": {"name": "B"}})",
         "object 'A': 'children' must be a list, not an object",
         [](const GameObject& o) { EXPECT_TRUE(o.transform().children().empty()); }},
        {R"({"name": "A", "components": "Recorder"})", "object 'A': 'components' must be a list, not a text",
         [](const GameObject& o) { EXPECT_TRUE(o.components().empty()); }},
        {R"({"name": "A", "components": [7]})", "object 'A': a component entry is not a JSON object",
         [](const GameObject& o) { EXPECT_TRUE(o.components().empty()); }},
        {R"({"name": "A", "components": [{"type": ["Recorder"]}]})",
         "object 'A': a component's 'type' must be a text, not a list",
         [](const GameObject& o) { EXPECT_TRUE(o.components().empty()); }},
        {R"({"name": "A", "components": [{"type": "Recorder", "enabled": 0}]})",
         "object 'A': Recorder: 'enabled' must be true or false, not a number",
         [](const GameObject& o) { EXPECT_TRUE(o.components().at(0)->enabled()); }},
        {R"({"name": "A", "components": [{"type": "Pointer", "fields": ["target", "A"]}]})",
         "object 'A': Pointer: 'fields' must be an object, not a list",
         [](const GameObject& o) { EXPECT_FALSE(o.GetComponent<Pointer>()->target); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        problems.clear();
        Build(std::string(R"({"objects": [)") + c.object + "]}");
        // The whole list is compared, so a second message about the same key would fail the test.
        EXPECT_EQ(problems, std::vector<std::string>{std::string("Level.json: ") + c.reported});
        // Ends the test before front() is called on an empty list.
        ASSERT_EQ(Objects(), 1u);
        c.check(*engine.activeScene()->objects().front());
        // The engine is shared by all cases. The object goes at the end of the next frame, and
        // only then does the following case find an empty scene and count exactly one object.
        engine.Destroy(*engine.activeScene()->objects().front());
        engine.Step(kFrame);
    }
}

TEST_F(SceneDataTest, APrefabNamedByAnythingButAPlainTextIsNotPlaced) {
    Holding("Crate", 0, "");
    // The path in the second entry leads to the Crate file that was just written, so it is refused
    // for its form and not because nothing is there. The third entry is placed, and its bad name
    // leaves it with the name from the prefab.
    Build(R"({"objects": [{"prefab": 3}, {"prefab": "../prefabs/Crate"}, {"prefab": "Crate", "name": 1}]})");
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "Level.json: an object's 'prefab' must be a text, not a number",
                            "Level.json: prefab name '../prefabs/Crate' is not a plain name",
                            "Level.json: object 'Crate': 'name' must be a text, not a number",
                        }));
    EXPECT_EQ(Objects(), 1u);
}

TEST_F(SceneDataTest, EveryKeyOfTheRightKindBuildsWithoutAProblem) {
    Prefab("Crate", R"({"name": "Crate", "tag": "Loot", "layer": 4, "components": [{"type": "Recorder"}]})");
    // A points to B, which comes later in the text, so references can be resolved only once the
    // objects they name exist.
    Build(R"({"objects": [
        {"name": "A", "tag": "Player", "layer": 31, "active": false, "position": [1, 2, 3],
         "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "Recorder", "enabled": false}, {"type": "Pointer", "fields": {"target": "B"}}],
         "children": [{"name": "Child"}]},
        {"name": "B", "prefab": "Crate", "layer": 5}]})");
    EXPECT_EQ(problems, std::vector<std::string>{});
    // A was built inactive, so the lookup has to include inactive objects.
    const GameObject* a = engine.FindIncludingInactive("A");
    const GameObject* b = engine.FindIncludingInactive("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->layer(), 31);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(a->components().at(0)->enabled());
    EXPECT_EQ(a->GetComponent<Pointer>()->target.Get(), b);
    // The scene gives B no tag, so the prefab's stays, while the scene's layer 5 replaces the
    // prefab's 4.
    EXPECT_EQ(b->tag(), "Loot");
    EXPECT_EQ(b->layer(), 5);
}

TEST_F(SceneDataTest, ReferencesFindWhatFindIncludingInactiveFinds) {
    // A persistent root comes first; of two roots of one name the search goes on to the second;
    // below a root the first child of a name is taken, even where a later one would lead on.
    GameObject& kept = engine.CreateGameObject("Twin");
    engine.CreateGameObject("Only", &kept.transform());
    // Leaves two roots named Twin: this persistent one, which has the child Only, and the one that
    // the scene below adds.
    engine.DontDestroyOnLoad(kept);
    // What each path should find is not written down, since the two lookups only have to agree.
    // 'Twin/Left' can be found only under the second Twin. 'Hub/Same/Late' must fail, because the
    // first Same is taken and has only Leaf.
    const std::vector<std::string> paths = {
        "Twin",   "Twin/Only", "Twin/Left",     "Twin/Left/Deep", "Twin/Right/Deep", "Twin/Left/",
        "Twin//", "Hub/Same",  "Hub/Same/Leaf", "Hub/Same/Late",  "Nowhere",         "",
    };
    std::string probes;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // One probe for each path, with the index in its name to find it again. Each starts with a
        // comma because the probes follow the last object of the list below.
        probes += R"(, {"name": "Probe )" + std::to_string(i) +
                  R"(", "components": [{"type": "Pointer", "fields": {"target": ")" + paths[i] + R"("}}]})";
    }
    Build(R"({"objects": [
        {"name": "Twin", "children": [{"name": "Left", "children": [{"name": "Deep"}]},
                                      {"name": "Right", "children": [{"name": "Deep"}]},
                                      {"name": "", "children": [{"name": ""}]}]},
        {"name": "Hub", "children": [{"name": "Same", "children": [{"name": "Leaf"}]},
                                     {"name": "Same", "children": [{"name": "Late"}]}]})" +
          probes + "]}");
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE("'" + paths[i] + "'");
        const GameObject* probe = engine.FindIncludingInactive("Probe " + std::to_string(i));
        ASSERT_NE(probe, nullptr);
        // Also holds when both find nothing, as for 'Nowhere'.
        EXPECT_EQ(probe->GetComponent<Pointer>()->target.Get(), engine.FindIncludingInactive(paths[i]));
    }
    // Fixes one result outright, so that the two lookups cannot pass by agreeing on the wrong
    // object: the persistent Twin is searched first.
    EXPECT_EQ(engine.FindIncludingInactive("Twin/Only"), &kept.transform().children().at(0)->gameObject());
    EXPECT_TRUE(Reported("no object at 'Hub/Same/Late'")) << AllProblems();
}

// Map parts of which a level shows one: "loadWhenActive" leaves an inactive object's children for
// its first activation in a load, where they wake as if built with the scene and take their place
// in its order; a scene built to be checked builds them at once.
TEST_F(SceneDataTest, ChildrenLeftForActivationAreBuiltWhereALoadWouldHaveBuiltThem) {
    // Ground points to Start, which lies outside its own part and comes later in the text. Its
    // reference is therefore resolved across the border between what is built late and what is
    // built with the scene.
    const std::string text = R"({"objects": [
        {"name": "Map", "children": [
            {"name": "Part0", "active": false, "loadWhenActive": true, "children": [
                {"name": "Ground", "components": [{"type": "Recorder"},
                                                  {"type": "Pointer", "fields": {"target": "Map/Start"}}],
                 "children": [{"name": "Rock"}]}]},
            {"name": "Part1", "active": false, "loadWhenActive": true, "children": [
                {"name": "Hill", "components": [{"type": "Recorder"}]}]},
            {"name": "Start"}]},
        {"name": "After"}]})";
    // Gives the names in the order of the scene's flat list, where in a full build each object is
    // followed by its descendants.
    const auto order = [this] {
        std::vector<std::string> names;
        for (const auto& object : engine.activeScene()->objects())
            names.push_back(object->name());
        return names;
    };
    using Names = std::vector<std::string>;

    Build(text);
    EXPECT_EQ(order(), (Names{"Map", "Part0", "Ground", "Rock", "Part1", "Hill", "Start", "After"}))
        << "checked, everything is built";

    // Read again for a real load, and kept in the test's own scope along with the context, because
    // the parts are built only later, when they are activated.
    auto scene = engine::SceneData::FromText(text, "Level.json", problems);
    ASSERT_TRUE(scene.has_value());
    const engine::SceneContext context{registry, dir.Path() / "prefabs", nullptr, {}};
    LoadOnly([&](engine::Engine& e) { scene->Instantiate(e, context, problems); });
    TakeLog();
    // The two parts themselves are there; Ground, Rock and Hill are not.
    EXPECT_EQ(order(), (Names{"Map", "Part0", "Part1", "Start", "After"}));

    // Part1 goes first, against the order of the text. Hill must land right behind Part1 and
    // before Start, which appending it to the end of the list would not give.
    engine.FindIncludingInactive("Map/Part1")->SetActive(true);
    EXPECT_EQ(LifecycleOnly(TakeLog()), (Names{"Hill.Awake", "Hill.OnEnable"}));
    EXPECT_EQ(order(), (Names{"Map", "Part0", "Part1", "Hill", "Start", "After"}));

    // Activating the second part brings the list to the same order as the full build above.
    engine.FindIncludingInactive("Map/Part0")->SetActive(true);
    EXPECT_EQ(LifecycleOnly(TakeLog()), (Names{"Ground.Awake", "Ground.OnEnable"}));
    EXPECT_EQ(order(), (Names{"Map", "Part0", "Ground", "Rock", "Part1", "Hill", "Start", "After"}));
    EXPECT_EQ(engine.Find("Map/Part0/Ground")->GetComponent<Pointer>()->target.Get(),
              engine.Find("Map/Start"));
    // The list was never cleared, so this covers the full build, the load and both activations.
    EXPECT_TRUE(problems.empty()) << AllProblems();
}

}  // namespace
}  // namespace enginetest
