/*
 * Finds components by comparing type names, then works on them through the operation and field
 * bindings of their type tables, so a caller needs no class definition. The lookups return null
 * when nothing matches, and the other methods report a missing binding by false or an empty
 * result.
 */
#include "game/play/ByTypeName.h"

#include <charconv>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Json.h"

namespace game {

engine::Component* ByTypeName::On(const engine::GameObject& object, std::string_view typeName) {
    for (const auto& component : object.components()) {
        if (component->TypeName() == typeName) return component.get();
    }
    return nullptr;
}

engine::Component* ByTypeName::InScene(const engine::Engine& engine, std::string_view typeName) {
    // Asking for the base class brings in components of every type, and the first with the right
    // name wins.
    for (engine::Component* candidate : engine.FindObjectsOfType<engine::Component>()) {
        if (candidate->TypeName() == typeName) return candidate;
    }
    return nullptr;
}

bool ByTypeName::Call(engine::Component& component, std::string_view operation) {
    const engine::OperationBinding* binding = component.Type().FindOperation(operation);
    // An operation that takes an int is refused here; the 0 below only fills the unused parameter.
    if (binding == nullptr || binding->takesInt) return false;
    binding->call(component, 0);
    return true;
}

bool ByTypeName::Call(engine::Component& component, std::string_view operation, int argument) {
    const engine::OperationBinding* binding = component.Type().FindOperation(operation);
    if (binding == nullptr || !binding->takesInt) return false;
    binding->call(component, argument);
    return true;
}

std::optional<int> ByTypeName::IntField(const engine::Component& component, std::string_view field) {
    const engine::FieldBinding* binding = component.Type().FindField(field);
    if (binding == nullptr || !binding->describe) return std::nullopt;
    const std::string text = binding->describe(component);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number that fits an int: "12" gives 12, while "12.5" stops at the
    // point and gives nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool ByTypeName::AddToField(engine::Component& component, std::string_view field, int delta) {
    const std::optional<int> current = IntField(component, field);
    if (!current) return false;
    const std::optional<services::JsonValue> value =
        services::JsonValue::Parse(std::to_string(*current + delta));
    const engine::NoObjects noObjects;
    // FindField cannot return null here, as IntField has already found the same field.
    return value && !component.Type().FindField(field)->apply(component, {*value, noObjects});
}

}  // namespace game
