#pragma once
// The base of every behaviour. The engine calls the hooks below; each component type declares
// its table (fields, operations, messages) with POUNCE_COMPONENT and a StaticType() definition.
// The engine calls FixedUpdate, Update, LateUpdate, OnGUI, OnApplicationPause and
// OnApplicationQuit only for types whose table says they override them (see ComponentType.h).
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/ComponentType.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// The physics library's types, which the contact and trigger hooks below pass; the engine only
// names them.
namespace physics {
class Collider;
struct Collision;
}  // namespace physics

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
    // Survives scene changes; ends with the component. Code that invokes often finds the
    // operation once (Type().FindOperation) and passes its binding.
    void Invoke(std::string_view operation, double seconds);
    void Invoke(const OperationBinding& operation, double seconds);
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
    // Contacts and trigger overlaps, called by the physics world in the fixed step on both
    // objects of a pair (see platform/physics/PhysicsWorld.h for what starts and ends one).
    virtual void OnTriggerEnter(physics::Collider& /*other*/) {}
    virtual void OnTriggerStay(physics::Collider& /*other*/) {}
    virtual void OnTriggerExit(physics::Collider& /*other*/) {}
    virtual void OnCollisionEnter(const physics::Collision& /*collision*/) {}
    virtual void OnCollisionExit(const physics::Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class Engine;
    friend class GameObject;
    friend class HookLists;
    friend class Scheduler;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableRan_ = false;  // OnEnable ran and OnDisable has not since: the two always pair
    bool destroying_ = false;
    bool hasRoutines_ = false;
    std::array<uint32_t, kHookCount> hookSlots_{};  // index in each list of its hooks, while awoken
};

}  // namespace engine

// Declares the type table of a component class.
#define POUNCE_COMPONENT(Class)                            \
  public:                                                  \
    static const ::engine::ComponentType& StaticType();    \
    const ::engine::ComponentType& Type() const override { \
        return StaticType();                               \
    }
