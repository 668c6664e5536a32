#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
    name_ = std::move(name);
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
    component.owner_ = this;
    components_.push_back(std::move(owned));
    engine_.OnComponentAdded(component);
    return component;
}

void GameObject::SendMessage(std::string_view message, const MessageArg& arg) {
    // By index and through references: a handler may add or destroy components.
    std::vector<Ref<Component>> receivers(components_.size());
    for (std::size_t i = 0; i < components_.size(); ++i)
        receivers[i] = components_[i].get();
    for (const Ref<Component>& ref : receivers) {
        Component* component = ref.Get();
        if (component == nullptr || component->destroying_) continue;
        if (const MessageBinding* handler = component->Type().FindMessage(message))
            handler->call(*component, arg);
    }
}

}  // namespace engine
