#pragma once
// What an object built from scene or prefab data was built from, kept so that a copy of the
// object can be built the same way (Engine::Instantiate). Shared by the object, and by copies of
// it, and never changed: it is the authored state, not the live one.
#include <memory>
#include <string>

#include "platform/services/Json.h"

namespace engine {

struct SceneContent;

struct ObjectDescription {
    services::JsonValue entry;  // the object's entry, sharing its parsed document
    std::string source;         // the file that problem lines name
    // The object's path when it was built: the references of the entry that lead under it name
    // the object's own subtree.
    std::string path;
    std::shared_ptr<SceneContent> content;
};

}  // namespace engine
