#pragma once
// A call authored with the scene: a named operation of a component on an object of the scene, as
// a scene editor's persistent listener. Buttons run theirs when pressed, timers when due.
#include <optional>
#include <string>

#include "platform/engine/FieldValue.h"
#include "platform/engine/GameObject.h"

namespace ui {

struct ButtonCall {
    engine::Ref<engine::GameObject> object;
    std::string component;
    std::string operation;
    std::optional<int> argument;  // for operations that take one integer

    // Calls the operation on the first component of that type on the object; a missing one is an
    // error line naming `caller`. A gone object is nothing to call.
    void Run(std::string_view caller) const;
};

}  // namespace ui

template <>
struct engine::FieldTraits<ui::ButtonCall> {
    static constexpr std::string_view kKind = "object {object, component, operation, argument}";
    static std::optional<std::string> Read(const FieldSource& s, ui::ButtonCall& out);
};
