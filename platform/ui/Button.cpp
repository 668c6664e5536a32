#include "platform/ui/Button.h"

#include "platform/engine/EngineLog.h"

template <>
struct engine::FieldTraits<ui::ButtonCall> {
    static constexpr std::string_view kKind = "object {object, component, operation, argument}";
    static std::optional<std::string> Read(const FieldSource& s, ui::ButtonCall& out) {
        return ReadRecord(
            s, out,
            {Member("object", &ui::ButtonCall::object), Member("component", &ui::ButtonCall::component),
             Member("operation", &ui::ButtonCall::operation), Member("argument", &ui::ButtonCall::argument)});
    }
};

namespace ui {
namespace {

void Run(const ButtonCall& call) {
    engine::GameObject* object = call.object.Get();
    if (object == nullptr) return;
    for (const auto& component : object->components()) {
        if (component->TypeName() != call.component) continue;
        const engine::OperationBinding* operation = component->Type().FindOperation(call.operation);
        if (operation == nullptr || operation->takesInt != call.argument.has_value()) break;
        operation->call(*component, call.argument.value_or(0));
        return;
    }
    engine::LogEngineError("Button: no operation " + call.component + "." + call.operation + " on '" +
                           object->Path() + "'");
}

}  // namespace

const engine::ComponentType& Button::StaticType() {
    static const auto type = engine::TypeBuilder<Button>("Button")
                                 .Field("interactable", &Button::interactable)
                                 .Field("onClick", &Button::persistentCalls)
                                 .Field("normalColor", &Button::normalColor)
                                 .Field("pressedColor", &Button::pressedColor)
                                 .Field("disabledColor", &Button::disabledColor)
                                 .Build();
    return type;
}

void Button::Press() {
    // A hidden or greyed-out button cannot be tapped, so a scripted press must not reach it either.
    if (!interactable || !isActiveAndEnabled()) return;
    const auto calls = persistentCalls;  // a call may change the button
    for (const ButtonCall& call : calls)
        Run(call);
    onClick.Raise();
}

engine::Vec4 Button::TintFor(bool held) const {
    if (!interactable || !isActiveAndEnabled()) return disabledColor;
    return held ? pressedColor : normalColor;
}

}  // namespace ui
