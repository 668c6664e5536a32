/*
 * Implements the scene object's changes, path and messages. Renames, activity changes and added
 * components alter the object first and then call the engine, so the engine is told about state
 * already in place. Messages find their handlers through each component's type.
 */
#include "platform/engine/GameObject.h"

#include <array>

#include "platform/engine/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
    name_ = std::move(name);
    // An object's path contains its parents' names, so a rename also changes the path of
    // everything below it.
    engine_.ForgetFoundPaths();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_.OnActiveChanged(*this);
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const Transform* p = transform_.parent(); p != nullptr; p = p->parent()) {
        path = p->gameObject().name() + "/" + path;
    }
    return path;
}

Component& GameObject::AddComponent(const ComponentType& type) {
    std::unique_ptr<Component> owned = type.create();
    Component& component = *owned;
    // The owner is set and the component is listed before the engine hears of it. The reference
    // outlives the move because only the pointer moves, not the component.
    component.owner_ = this;
    components_.push_back(std::move(owned));
    engine_.OnComponentAdded(component);
    return component;
}

void GameObject::SendMessage(std::string_view message, const MessageArg& arg) {
    // Through references taken first: a handler may add or destroy components. An object rarely
    // has more than a handful, so they fit on the stack and a message allocates nothing.
    constexpr std::size_t kOnStack = 16;
    std::array<Ref<Component>, kOnStack> nearby;
    std::vector<Ref<Component>> many;
    // The count is fixed before the first handler runs, so components a handler adds miss this
    // message.
    const std::size_t count = components_.size();
    Ref<Component>* receivers = nearby.data();
    if (count > kOnStack) {
        many.resize(count);
        receivers = many.data();
    }
    for (std::size_t i = 0; i < count; ++i)
        receivers[i] = components_[i].get();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = receivers[i].Get();
        // Skips what an earlier handler destroyed, whether already gone or only marked.
        if (component == nullptr || component->destroying_) continue;
        if (const MessageBinding* handler = component->Type().FindMessage(message))
            handler->call(*component, arg);
    }
}

}  // namespace engine
