#pragma once
// Reaching the level's flow components (the level controller, the enemy counter, the score
// manager) through the engine's type tables, by their types' names: the play components work
// with whichever flow classes the scene carries, and say so in one line when one is missing.
#include <optional>
#include <string_view>

namespace engine {
class Component;
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class ByTypeName {
  public:
    static engine::Component* On(const engine::GameObject& object, std::string_view typeName);
    static engine::Component* InScene(const engine::Engine& engine, std::string_view typeName);
    // Runs an operation without argument, or with `argument` when it takes one; false when the
    // component has no operation of that name and kind.
    static bool Call(engine::Component& component, std::string_view operation);
    static bool Call(engine::Component& component, std::string_view operation, int argument);
    // Adds `delta` to a whole-number field; false when there is no such field.
    static bool AddToField(engine::Component& component, std::string_view field, int delta);
    static std::optional<int> IntField(const engine::Component& component, std::string_view field);
};

}  // namespace game
