#pragma once
// A component type describes itself once, in one small table next to its class: its authored
// fields, its named operations (no argument or one integer) and the messages it handles. That
// table is the engine's only reflection; scenes, Invoke, buttons and scripts go through it.
//
//   const engine::ComponentType& Door::StaticType() {
//       static const auto type = engine::TypeBuilder<Door>("Door")
//           .Field("openAngle", &Door::openAngle)
//           .Operation("Open", &Door::Open)
//           .Message("OnHit", &Door::OnHit)
//           .Build();
//       return type;
//   }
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

struct FieldBinding {
    std::string name;
    std::string kind;  // what the scene must give, for reports: "bool", "float", "object", ...
    // Applies an authored value; gives the reason when the value does not fit the field.
    std::function<std::optional<std::string>(Component&, const FieldSource&)> apply;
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

    const FieldBinding* FindField(std::string_view fieldName) const;
    const OperationBinding* FindOperation(std::string_view operationName) const;
    const MessageBinding* FindMessage(std::string_view messageName) const;
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(std::string name) {
        type_.name = std::move(name);
        type_.create = [] { return std::make_unique<T>(); };
    }

    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        type_.fields.push_back({std::move(name), std::string(FieldTraits<V>::kKind),
                                [member](Component& c, const FieldSource& source) {
                                    return FieldTraits<V>::Read(source, static_cast<T&>(c).*member);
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
                                      if (const Arg* value = std::get_if<Arg>(&arg)) {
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
