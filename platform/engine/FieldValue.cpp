/*
 * Holds the parts of field reading, copying and describing that need the full GameObject type. The
 * header's templates for component references build on them: a path is resolved to an object here,
 * then that object's components are searched.
 */
#include "platform/engine/FieldValue.h"

#include "platform/engine/GameObject.h"
#include "platform/services/Printable.h"

namespace engine {
namespace detail {

// The pointers are borrowed, and their order decides which match a component reference takes.
std::vector<Component*> ComponentsOn(GameObject& object) {
    std::vector<Component*> components;
    for (const auto& c : object.components())
        components.push_back(c.get());
    return components;
}

// Returns the error text, or nothing on success; a failure leaves `out` untouched.
std::optional<std::string> ReadNumber(const services::JsonValue& value, double& out) {
    if (auto number = value.AsNumber()) {
        out = *number;
        return std::nullopt;
    }
    return "expected a number";
}

std::string PathOf(const Component* component) {
    return component != nullptr ? component->gameObject().Path() : "none";
}

// A value read back may hold anything a scene or a setting put there; the print stays one line.
std::string Quoted(std::string_view text) {
    return "\"" + services::Printable(text, 200) + "\"";
}

}  // namespace detail

void FieldCopy<Ref<GameObject>>::Copy(const Ref<GameObject>& from, Ref<GameObject>& to, const CopyMap& map) {
    to = map.Counterpart(from.Get());
}

// Null clears the reference and succeeds, whereas a path that finds nothing is an error and keeps
// the old value.
std::optional<std::string> FieldTraits<Ref<GameObject>>::Read(const FieldSource& s, Ref<GameObject>& out) {
    if (s.value.IsNull()) {
        out = nullptr;
        return std::nullopt;
    }
    const auto path = s.value.AsString();
    if (!path) return "expected the path of an object, or null";
    GameObject* object = s.objects.FindObject(*path);
    if (object == nullptr) return "no object at '" + *path + "'";
    out = object;
    return std::nullopt;
}

// An empty reference prints as "none", which Read would take for a path.
std::string FieldTraits<Ref<GameObject>>::Describe(const Ref<GameObject>& value) {
    const GameObject* object = value.Get();
    return object != nullptr ? object->Path() : "none";
}

}  // namespace engine
