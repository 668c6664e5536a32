#pragma once
// A component type describes itself once, in one small table next to its class: its authored
// fields, its named operations (no argument or one integer) and the messages it handles. That
// table is the engine's only reflection; scenes, Invoke, buttons and scripts go through it.
// TypeBuilder also reads from the class which hooks it overrides: the engine runs a hook only
// for the types that override it, so every concrete class declares a table of its own.
//
//   const engine::ComponentType& Door::StaticType() {
//       static const auto type = engine::TypeBuilder<Door>("Door")
//           .Field("openAngle", &Door::openAngle)
//           .Operation("Open", &Door::Open)
//           .Message("OnHit", &Door::OnHit)
//           .Build();
//       return type;
//   }
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/FieldValue.h"
#include "platform/engine/MessageArg.h"

namespace engine {

class Component;

// The hooks the engine calls on many components at once: every frame, or on the app's pause and
// quit. Each has a list of the components whose type overrides it.
enum class Hook : uint8_t { FixedUpdate, Update, LateUpdate, OnGUI, OnApplicationPause, OnApplicationQuit };
inline constexpr std::size_t kHookCount = 6;
using HookMask = uint8_t;
constexpr HookMask MaskOf(Hook hook) {
    return static_cast<HookMask>(1u << static_cast<unsigned>(hook));
}
inline constexpr HookMask kEveryHook = (1u << kHookCount) - 1;

struct FieldBinding {
    std::string name;
    std::string kind;  // what the scene must give, for reports: "bool", "float", "object", ...
    // Applies an authored value; gives the reason when the value does not fit the field.
    std::function<std::optional<std::string>(Component&, const FieldSource&)> apply;
    // The field's value as one short text; empty for records, which have no read-out.
    std::function<std::string(const Component&)> describe;
    // Gives `to` the value `from` holds (both of the type), references led through the map.
    std::function<void(Component& to, const Component& from, const CopyMap& map)> copy;
};

struct OperationBinding {
    std::string name;
    bool takesInt = false;
    std::function<void(Component&, int)> call;  // the argument is ignored when takesInt is false
};

struct MessageBinding {
    std::string name;
    std::function<void(Component&, const MessageArg&)> call;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldBinding> fields;
    std::vector<OperationBinding> operations;
    std::vector<MessageBinding> messages;
    HookMask hooks = kEveryHook;  // the hooks the type overrides; TypeBuilder finds them out

    const FieldBinding* FindField(std::string_view fieldName) const;
    const OperationBinding* FindOperation(std::string_view operationName) const;
    const MessageBinding* FindMessage(std::string_view messageName) const;
};

// A hook that T does not override is found as Component's own, so its member pointer has
// Component's type; an override in T or in a base between them has another.
template <class T>
constexpr HookMask OverriddenHooks() {
    using Plain = void (Component::*)();
    HookMask mask = 0;
    if (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) mask |= MaskOf(Hook::FixedUpdate);
    if (!std::is_same_v<decltype(&T::Update), Plain>) mask |= MaskOf(Hook::Update);
    if (!std::is_same_v<decltype(&T::LateUpdate), Plain>) mask |= MaskOf(Hook::LateUpdate);
    if (!std::is_same_v<decltype(&T::OnGUI), Plain>) mask |= MaskOf(Hook::OnGUI);
    if (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>)
        mask |= MaskOf(Hook::OnApplicationPause);
    if (!std::is_same_v<decltype(&T::OnApplicationQuit), Plain>) mask |= MaskOf(Hook::OnApplicationQuit);
    return mask;
}

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(std::string name) {
        type_.name = std::move(name);
        type_.create = [] { return std::make_unique<T>(); };
        type_.hooks = OverriddenHooks<T>();
    }

    // A field may be a member of a base class of T, as the colliders share theirs.
    template <class V, class B>
    requires std::is_base_of_v<B, T> TypeBuilder& Field(std::string name, V B::*member) {
        std::function<std::string(const Component&)> describe;
        if constexpr (Describable<V>) {
            describe = [member](const Component& c) {
                return FieldTraits<V>::Describe(static_cast<const T&>(c).*member);
            };
        }
        type_.fields.push_back({std::move(name), std::string(FieldTraits<V>::kKind),
                                [member](Component& c, const FieldSource& source) {
                                    return FieldTraits<V>::Read(source, static_cast<T&>(c).*member);
                                },
                                std::move(describe),
                                [member](Component& to, const Component& from, const CopyMap& map) {
                                    FieldCopy<V>::Copy(static_cast<const T&>(from).*member,
                                                       static_cast<T&>(to).*member, map);
                                }});
        return *this;
    }

    TypeBuilder& Operation(std::string name, void (T::*method)()) {
        type_.operations.push_back(
            {std::move(name), false, [method](Component& c, int) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    TypeBuilder& Operation(std::string name, void (T::*method)(int)) {
        type_.operations.push_back(
            {std::move(name), true, [method](Component& c, int arg) { (static_cast<T&>(c).*method)(arg); }});
        return *this;
    }
    // An operation taking an enumeration is called with the integer value of a member.
    template <class E>
    requires std::is_enum_v<E> TypeBuilder& Operation(std::string name, void (T::*method)(E)) {
        type_.operations.push_back({std::move(name), true, [method](Component& c, int arg) {
                                        (static_cast<T&>(c).*method)(static_cast<E>(arg));
                                    }});
        return *this;
    }

    // A handler without parameter ignores the message's argument; one with a parameter is called
    // only when the argument has that type.
    TypeBuilder& Message(std::string name, void (T::*method)()) {
        type_.messages.push_back(
            {std::move(name), [method](Component& c, const MessageArg&) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    template <class A>
    TypeBuilder& Message(std::string name, void (T::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        type_.messages.push_back({std::move(name), [method](Component& c, const MessageArg& arg) {
                                      if constexpr (std::is_base_of_v<MessageRecord, Arg>) {
                                          using Held = std::shared_ptr<const MessageRecord>;
                                          const Held* held = std::get_if<Held>(&arg);
                                          const Arg* record = held != nullptr
                                                                  ? dynamic_cast<const Arg*>(held->get())
                                                                  : nullptr;
                                          if (record != nullptr) (static_cast<T&>(c).*method)(*record);
                                      } else if (const Arg* value = std::get_if<Arg>(&arg)) {
                                          (static_cast<T&>(c).*method)(*value);
                                      }
                                  }});
        return *this;
    }

    ComponentType Build() { return std::move(type_); }

  private:
    ComponentType type_;
};

// Every component type the scenes may name, by name.
class ComponentRegistry {
  public:
    void Add(const ComponentType& type);
    const ComponentType* Find(std::string_view name) const;
    const std::vector<const ComponentType*>& All() const { return types_; }

  private:
    std::vector<const ComponentType*> types_;
};

}  // namespace engine
