#pragma once
// What the object entries of a scene come to once every prefab in them is placed, measured on the
// JSON before anything is built. A prefab that places itself, or prefabs that place many of each
// other (ten B in A, ten C in each B, ...), would otherwise build without end or by the million;
// such an entry is refused whole, with the prefabs it goes through named.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/PrefabLibrary.h"
#include "platform/services/Json.h"

namespace engine {

struct SceneLimits {
    std::size_t maxObjects = 100'000;  // in one scene, or in one prefab with all it places
    int maxDepth = 64;                 // levels of objects, a root being the first
    int maxPrefabNesting = 8;          // prefabs placed inside each other
};

class SceneExpansion {
  public:
    SceneExpansion(PrefabLibrary& prefabs, const SceneLimits& limits) : prefabs_(prefabs), limits_(limits) {}

    // Why the scene's top-level `entry` must not be built, or nothing when it fits what the
    // scene still has room for; an entry that fits takes that room.
    std::optional<std::string> Admit(const services::JsonValue& entry);

  private:
    struct Size {
        std::size_t objects = 0;  // counted up to maxObjects + 1, which reads "more than the limit"
        int depth = 0;            // levels of objects
        int prefabNesting = 0;    // levels of prefabs inside
        std::vector<std::string> heaviest{};  // prefabs inside each other that bring the most objects
        std::vector<std::string> deepest{};   // prefabs inside each other, the longest such chain
    };

    Size OfEntry(const services::JsonValue& entry);
    Size OfObject(const services::JsonValue& object);
    Size OfPrefab(const std::string& name);
    void AddModel(const services::JsonValue& object, Size& size);
    // Ends the measure of the entry: what would be measured past a cycle or a limit is not built.
    void Stop(std::string reason);
    std::string Chain(const std::vector<std::string>& prefabs) const;
    std::string Through(const std::vector<std::string>& prefabs) const;

    PrefabLibrary& prefabs_;
    SceneLimits limits_;
    std::map<std::string, Size, std::less<>> measured_;  // prefabs measured to the end
    std::vector<std::string> placing_;                   // the prefabs being measured, outermost first
    int level_ = 0;                                      // of the object being measured; a root's is 1
    std::optional<std::string> stop_;
    std::size_t admitted_ = 0;  // objects of the entries admitted so far
};

}  // namespace engine
