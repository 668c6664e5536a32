#include "app/pounce/ScriptPlayer.h"

#include <string>

#include "platform/engine/Pressable.h"
#include "platform/services/Services.h"

namespace pounce {

void ScriptPlayer::PlayDue() {
    const engine::GameClock& clock = engine_.clock();
    while (script_ && next_ < script_->actions.size() &&
           script_->actions[next_].time <= clock.unscaledTime + 1e-9 && !engine_.quitRequested()) {
        Perform(script_->actions[next_++]);
    }
}

void ScriptPlayer::Perform(const ScriptAction& action) {
    switch (action.kind) {
        case ScriptAction::Kind::Press:
            return Press(action);
        case ScriptAction::Kind::Call:
            return Call(action);
        case ScriptAction::Kind::Pause:
            return engine_.SetApplicationPaused(true);
        case ScriptAction::Kind::Resume:
            return engine_.SetApplicationPaused(false);
        case ScriptAction::Kind::Quit:
            return engine_.Quit();
    }
}

namespace {
void ScriptError(const ScriptAction& action, const std::string& text) {
    services::LogError("script line " + std::to_string(action.line) + ": " + text);
}
}  // namespace

void ScriptPlayer::Press(const ScriptAction& action) {
    engine::GameObject* object = engine_.Find(action.objectPath);
    if (object == nullptr) return ScriptError(action, "no active object at '" + action.objectPath + "'");
    for (const auto& component : object->components()) {
        if (auto* pressable = dynamic_cast<engine::Pressable*>(component.get());
            pressable && component->enabled()) {
            pressable->Press();
            return;
        }
    }
    ScriptError(action, "nothing to press at '" + action.objectPath + "'");
}

void ScriptPlayer::Call(const ScriptAction& action) {
    engine::GameObject* object = engine_.FindIncludingInactive(action.objectPath);
    if (object == nullptr) return ScriptError(action, "no object at '" + action.objectPath + "'");
    for (const auto& component : object->components()) {
        if (component->TypeName() != action.componentType) continue;
        const engine::OperationBinding* operation = component->Type().FindOperation(action.operation);
        if (operation == nullptr || operation->takesInt != action.argument.has_value()) {
            return ScriptError(action, action.componentType + " has no operation " + action.operation +
                                           (action.argument ? " taking an integer" : " without arguments"));
        }
        operation->call(*component, action.argument.value_or(0));
        return;
    }
    ScriptError(action, "no " + action.componentType + " on '" + action.objectPath + "'");
}

}  // namespace pounce
