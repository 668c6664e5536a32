#include "platform/engine/ModelPlacer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneData.h"

namespace engine {
namespace {

std::optional<std::string> ModelOf(const services::JsonValue& entry) {
    const auto model = entry.Find("model");
    if (!model || !model->IsString()) return std::nullopt;
    return *model->AsString();
}

}  // namespace

// As the builder places them: the entry's own model, else that of the prefab it places.
std::optional<std::string> PlacedModel(const GameObject& object) {
    const auto& description = object.description();
    if (!description) return std::nullopt;
    if (auto model = ModelOf(description->entry)) return model;
    const auto prefab = description->entry.Find("prefab");
    if (!prefab || !prefab->IsString() || !description->content) return std::nullopt;
    std::string ignored;  // a prefab that cannot be read was reported when the object was built
    const services::JsonValue* placed = description->content->prefabs.Find(*prefab->AsString(), ignored);
    return placed ? ModelOf(*placed) : std::nullopt;
}

}  // namespace engine
