#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/MessageArg.h"
#include "platform/engine/Object.h"
#include "platform/engine/ObjectDescription.h"
#include "platform/engine/Transform.h"

namespace engine {

class Engine;
class Scene;

class GameObject final : public Object {
  public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    std::string_view TypeName() const override { return "GameObject"; }

    Engine& engine() const { return engine_; }
    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // The object's own flag, and whether it and every parent are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // The path from the root, "Root/Child/Grandchild".
    std::string Path() const;

    Component& AddComponent(const ComponentType& type);
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(T::StaticType()));
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroying_) return typed;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the handler of `message` on every component of this object that has one.
    void SendMessage(std::string_view message, const MessageArg& arg = {});

    // What the object was built from, for copies; null for an object created in code.
    const std::shared_ptr<const ObjectDescription>& description() const { return description_; }
    void SetDescription(std::shared_ptr<const ObjectDescription> description) {
        description_ = std::move(description);
    }

  private:
    friend class Engine;
    friend class Scene;

    Engine& engine_;
    Scene* scene_ = nullptr;
    std::list<std::unique_ptr<GameObject>>::iterator sceneEntry_;  // where scene_ holds this object
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // becomes true when the engine wakes the object
    bool destroying_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const ObjectDescription> description_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children()) {
        if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

}  // namespace engine
