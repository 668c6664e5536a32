/*
 * Carries out a call that the scene names by strings: Run goes from object to component to
 * operation, and a component or operation name that leads nowhere ends in the error log.
 */
#include "platform/ui/ButtonCall.h"

#include "platform/engine/EngineLog.h"

std::optional<std::string> engine::FieldTraits<ui::ButtonCall>::Read(const FieldSource& s,
                                                                     ui::ButtonCall& out) {
    return ReadRecord(
        s, out,
        {Member("object", &ui::ButtonCall::object), Member("component", &ui::ButtonCall::component),
         Member("operation", &ui::ButtonCall::operation), Member("argument", &ui::ButtonCall::argument)});
}

namespace ui {

void ButtonCall::Run(std::string_view caller) const {
    engine::GameObject* target = object.Get();
    if (target == nullptr) return;
    for (const auto& component : target->components()) {
        if (component->TypeName() != this->component) continue;
        const engine::OperationBinding* binding = component->Type().FindOperation(operation);
        // The argument must be present exactly when the operation takes an integer, so a 5
        // authored for one without a parameter is reported like an unknown name. Later components
        // of the same type are not tried.
        if (binding == nullptr || binding->takesInt != argument.has_value()) break;
        binding->call(*component, argument.value_or(0));
        return;
    }
    engine::LogEngineError(std::string(caller) + ": no operation " + this->component + "." + operation +
                           " on '" + target->Path() + "'");
}

}  // namespace ui
