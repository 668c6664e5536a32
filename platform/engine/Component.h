#pragma once
// The base of every behaviour. The engine calls the hooks below; each component type declares
// its table (fields, operations, messages) with POUNCE_COMPONENT and a StaticType() definition.
#include <string_view>

#include "platform/engine/ComponentType.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    virtual const ComponentType& Type() const = 0;
    std::string_view TypeName() const override { return Type().name; }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs the named operation of this component once, after `seconds` of game-clock time.
    // Survives scene changes; ends with the component.
    void Invoke(std::string_view operation, double seconds);
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Lifecycle hooks, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class Engine;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableRan_ = false;  // OnEnable ran and OnDisable has not since: the two always pair
    bool destroying_ = false;
    bool hasRoutines_ = false;
    std::size_t updateSlot_ = 0;  // index in the engine's update list, while awoken
};

}  // namespace engine

// Declares the type table of a component class.
#define POUNCE_COMPONENT(Class)                            \
  public:                                                  \
    static const ::engine::ComponentType& StaticType();    \
    const ::engine::ComponentType& Type() const override { \
        return StaticType();                               \
    }
