#pragma once
// Scenes and prefabs as data. A scene file holds what a scene editor would author:
//
//   { "objects": [
//       { "name": "AdsManager", "tag": "Untagged", "layer": 0, "active": true,
//         "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//         "components": [ { "type": "MarloAdsManager", "enabled": true,
//                           "fields": { "_adLoadingImg": "AdsManager/LoadingOverlay" } } ],
//         "children": [ ... ] },
//       { "prefab": "Crate", "name": "Crate 2", "position": [4, 0, 1] } ] }
//
// A prefab file is one object in the same form. Field values are JSON values of the field's
// kind; references name objects by path from a root of the scene; {"setting": "key",
// "default": value} takes the value of a setting. rotation is Euler angles in degrees; layer is
// 0 to 31. What one top-level object expands to, prefabs and all, is bounded (SceneLimits).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ComponentType.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectDescription.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/SceneExpansion.h"
#include "platform/services/Json.h"
#include "platform/services/Settings.h"

namespace engine {

class ContentCheck;

// Where scenes find their types, prefabs and settings.
struct SceneContext {
    const ComponentRegistry& registry;
    std::filesystem::path prefabFolder;            // holds <name>.json
    const services::Settings* settings = nullptr;  // for {"setting": ...} values
    SceneLimits limits{};
};

// A context with the prefabs read from it so far. What is built from it keeps it, so that copies
// built later read no prefab file again.
struct SceneContent {
    explicit SceneContent(const SceneContext& from) : context(from), prefabs(from.prefabFolder) {}
    SceneContext context;
    PrefabLibrary prefabs;
};

class SceneData {
  public:
    // Parses a scene text; problems name `source`. Nothing when the text is no scene at all.
    static std::optional<SceneData> FromText(std::string_view text, std::string source,
                                             std::vector<std::string>& problems);
    static std::optional<SceneData> FromFile(const std::filesystem::path& file,
                                             std::vector<std::string>& problems);

    // Creates the scene's objects in the engine's active scene and sets their fields. What does
    // not fit (an unknown type or field, a value of the wrong kind, a path that names nothing) is
    // added to `problems` and left out; the rest is built. A top-level object that would expand
    // past the limits is refused whole before any of it is built.
    // Every object built keeps its description (GameObject::description).
    void Instantiate(Engine& engine, const SceneContext& context, std::vector<std::string>& problems) const;
    // Builds one object with everything under it from a kept description, under `parent`.
    // References that lead under the description's path name the new objects (an empty path
    // reads as the new root's name), the others resolve as a scene load resolves them. Null when
    // nothing is built; what does not fit is added to `problems` as a scene load adds it.
    // `findOutside` finds what a path outside the copy names, as Engine::FindIncludingInactive.
    static GameObject* BuildCopy(
        Engine& engine, const ObjectDescription& description, Transform* parent,
        const std::function<GameObject*(std::string_view, const GameObject&)>& findOutside,
        std::vector<std::string>& problems);

    const std::string& source() const { return source_; }

  private:
    SceneData(services::JsonValue root, std::string source)
        : root_(std::move(root)), source_(std::move(source)) {}
    services::JsonValue root_;
    std::string source_;
};

// The game's content folder: scenes/BuildList.json names the scenes in build order, each in
// scenes/<name>.json; prefabs/ holds the prefabs.
class ContentFolder {
  public:
    ContentFolder(std::filesystem::path root, const ComponentRegistry& registry,
                  const services::Settings* settings);

    // The build list; each scene is read from its file when it loads, and reports its problems
    // on the error log. An entry that is not a plain name (as prefab names must be) is left out;
    // a list that names no scene is a problem.
    std::vector<SceneEntry> BuildList(std::vector<std::string>& problems) const;
    // Loads every scene of the build list and every prefab without running anything, and
    // returns every problem found, with what `game` finds in the scenes when it is given.
    std::vector<std::string> Check(ContentCheck* game = nullptr) const;

    const std::filesystem::path& root() const { return root_; }

    // What the folder's scenes are built with, for prefabs placed at run time.
    SceneContext Context() const;

  private:
    std::filesystem::path root_;
    const ComponentRegistry& registry_;
    const services::Settings* settings_;
};

}  // namespace engine
