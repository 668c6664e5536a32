// The content folder: its build list names scenes by plain name only and must name one, and its
// check reports what loading every scene and prefab would.
#include "platform/engine/SceneData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace enginetest {
namespace {

using testing_support::WriteFile;

// Each test gets its own content folder on disk, with one valid scene, Menu, to list. The folder
// object is built once here, while the tests write their files afterwards.
class ContentFolderTest : public EngineTest {
  protected:
    ContentFolderTest() : root(dir.Path() / "content"), folder(root, registry, nullptr) {
        registry.Add(Recorder::StaticType());
        WriteFile(root / "scenes" / "Menu.json", R"({"objects": [{"name": "Menu"}]})");
        // What a build list must not reach: a scene file beside the content folder.
        WriteFile(dir.Path() / "Outside.json", R"({"objects": [{"name": "Outside"}]})");
    }

    // Replaces the whole file on each call. One test does this repeatedly against the same folder
    // object and expects new results each time, so the list has to be read again on every call.
    void BuildList(const std::string& text) { WriteFile(root / "scenes" / "BuildList.json", text); }
    std::string ListFile() const { return (root / "scenes" / "BuildList.json").string(); }

    // Declaration order matters: root is computed from dir, and folder is constructed from root
    // and registry, so each must exist before the next.
    testing_support::TempDir dir;
    std::filesystem::path root;
    engine::ComponentRegistry registry;
    engine::ContentFolder folder;
};

TEST_F(ContentFolderTest, BuildListEntriesThatAreNoPlainNamesAreLeftOutAndAnEmptyListIsAProblem) {
    const std::string outside = (dir.Path() / "Outside").string();
    struct Case {
        std::string list;
        std::vector<std::string> scenes;
        std::vector<std::string> problems;  // after the build list's file name
    };
    // '../../Outside' taken from content/scenes leads to the Outside.json the fixture wrote. The
    // file exists, so the entry is refused for its form and not because nothing was found.
    const Case cases[] = {
        {R"({"scenes": ["Menu"]})", {"Menu"}, {}},
        {R"({"scenes": []})", {}, {": the build list names no scene to load"}},
        {R"({"scenes": ["../../Outside"]})",
         {},
         {": scene name '../../Outside' is not a plain name", ": the build list names no scene to load"}},
        {R"({"scenes": [")" + outside + R"(", "Menu"]})",
         {"Menu"},
         {": scene name '" + outside + "' is not a plain name"}},
        {R"({"scenes": [3, {"name": "Menu"}, "Menu", ""]})",
         {"Menu"},
         {": a scene name must be a text, not a number", ": a scene name must be a text, not an object",
          ": scene name '' is not a plain name"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        BuildList(c.list);
        std::vector<std::string> problems;
        std::vector<std::string> names;
        // One call gives both results: the usable entries in list order, and the problems appended
        // to the vector passed in. A bad entry costs only itself, as in the last case, where
        // 'Menu' survives between three refused neighbours.
        for (const engine::SceneEntry& entry : folder.BuildList(problems))
            names.push_back(entry.name);
        EXPECT_EQ(names, c.scenes);
        std::vector<std::string> expected;
        for (const std::string& problem : c.problems)
            expected.push_back(ListFile() + problem);
        EXPECT_EQ(problems, expected);
    }
}

// Hero's two wrong fields are both reported, so the first does not end the check of that object.
// Mirror is refused twice, once where the scene's Loop places it and once as a prefab file. Crate
// is placed by no scene and still reported, so prefabs are checked on their own account.
TEST_F(ContentFolderTest, CheckReportsWrongKindsAndRefusedPrefabsOfScenesAndPrefabs) {
    BuildList(R"({"scenes": ["Menu", "Level"]})");
    WriteFile(root / "scenes" / "Level.json", R"({"objects": [
        {"name": "Hero", "active": 1, "children": {"name": "Sword"}},
        {"name": "Loop", "prefab": "Mirror"}]})");
    WriteFile(root / "prefabs" / "Mirror.json", R"({"name": "Mirror", "children": [{"prefab": "Mirror"}]})");
    WriteFile(root / "prefabs" / "Crate.json", R"({"name": "Crate", "layer": "top"})");
    // Prefabs are checked in the order the folder lists them.
    EXPECT_THAT(folder.Check(),
                testing::UnorderedElementsAreArray(std::vector<std::string>{
                    "Level.json: object 'Hero': 'active' must be true or false, not a number",
                    "Level.json: object 'Hero': 'children' must be a list, not an object",
                    "Level.json: object 'Loop' is not built: prefabs place each other without end "
                    "(Mirror > Mirror)",
                    "Crate.json: object 'Crate': 'layer' must be a whole number from 0 to 31, not a text",
                    "Mirror.json: object 'Mirror' is not built: prefabs place each other without end "
                    "(Mirror > Mirror)",
                }));
}

// Check passes on the problem of the build list itself, with the list's full path in front, where
// scene and prefab problems carry just the file name.
TEST_F(ContentFolderTest, CheckOfAnEmptyBuildListFails) {
    BuildList(R"({"scenes": []})");
    EXPECT_EQ(folder.Check(),
              std::vector<std::string>{ListFile() + ": the build list names no scene to load"});
}

}  // namespace
}  // namespace enginetest
