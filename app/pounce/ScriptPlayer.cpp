/*
 * Turns due script actions into engine calls and changes of the input state. PlayDue first
 * advances the motions under way, then hands the due actions in list order to Perform, which acts
 * at once or, for a drag or a mouse move with a duration, leaves a Motion in motions_ for later
 * calls to go on with. Object paths are looked up when an action runs, so they can name objects
 * made during the run. An action that finds no target logs an error with its script line, and the
 * run goes on.
 */
#include "app/pounce/ScriptPlayer.h"

#include <algorithm>
#include <string>

#include "platform/engine/Pressable.h"
#include "platform/services/Services.h"
#include "platform/ui/GuiPass.h"
#include "platform/ui/RectTransform.h"

namespace pounce {

void ScriptPlayer::PlayDue() {
    const engine::GameClock& clock = engine_.clock();
    // Before the new actions, so a drag that ended in the last call lets its button go before a
    // new press, and a motion started below gets no second step in this call.
    MoveOn(clock.unscaledTime);
    // The list is in time order, so the first action not yet due ends the loop. The tolerance
    // covers a clock summed from steps: ten steps of 0.1 give a little under 1.0, and an action at
    // 1.0 still runs then.
    while (script_ && next_ < script_->actions.size() &&
           script_->actions[next_].time <= clock.unscaledTime + 1e-9 && !engine_.quitRequested()) {
        // The index moves on before the action runs, so an action that fails is not tried again.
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
        case ScriptAction::Kind::Key:
            return input_.SetKey(action.key, action.down);
        case ScriptAction::Kind::MouseButton:
            return input_.SetMouseButton(action.button, action.down);
        case ScriptAction::Kind::MouseMove: {
            // With the clock still at the start, a move of zero seconds is applied whole and not
            // stored, while a longer one moves by nothing yet and is kept.
            Motion motion = MotionOf(action);
            // A move without a duration lands before the next frame, all of it.
            if (Advance(motion, motion.start)) motions_.push_back(motion);
            return;
        }
        case ScriptAction::Kind::Drag:
            return Drag(action);
        case ScriptAction::Kind::Wheel:
            return input_.Scroll(action.delta);
        case ScriptAction::Kind::Print:
            return Print(action);
        case ScriptAction::Kind::PrintField:
            return PrintField(action);
        case ScriptAction::Kind::PrintStore:
            return PrintStore(action);
        case ScriptAction::Kind::PrintGui:
            for (const std::string& line : gui::GuiPass::Current().Describe())
                services::LogInfo("print gui: " + line);
            return;
        case ScriptAction::Kind::GuiPress:
            return GuiPress(action);
    }
}

// The start is the clock's reading, not the action's own time, so a late action keeps its full
// length: due at 1.0 s but played at 1.02 s, a move over 0.5 s ends at 1.52 s.
ScriptPlayer::Motion ScriptPlayer::MotionOf(const ScriptAction& action) const {
    Motion motion;
    motion.start = engine_.clock().unscaledTime;
    motion.seconds = action.seconds;
    motion.delta = action.delta;
    return motion;
}

void ScriptPlayer::MoveOn(double now) {
    std::erase_if(motions_, [this, now](Motion& motion) { return !Advance(motion, now); });
}

// Moves the mouse to the share of the delta due by now, less what is already applied, so the steps
// add up to the whole at any frame rate. For (40, -10) over 0.5 s, a call at 0.2 s aims at (16,
// -4); the next at 0.3 s aims at (24, -6) and moves by (8, -2).
bool ScriptPlayer::Advance(Motion& motion, double now) {
    // Only a drag gets here, as a plain move is dropped when it ends. The frame in between has
    // seen the final position with the button still held.
    if (motion.ended) {
        input_.SetMouseButton(input::kLeftButton, false);
        return false;
    }
    // The frame clock adds up steps: a motion's last frame may fall a hair short of its end.
    const double elapsed = now - motion.start;
    // A duration of zero takes the first branch and so never divides. The last step uses exactly
    // 1, so the target is then the delta itself.
    const float part = motion.seconds <= 0.0 || elapsed + 1e-9 >= motion.seconds
                           ? 1.0f
                           : static_cast<float>(std::max(0.0, elapsed) / motion.seconds);
    const engine::Vec2 target = motion.delta * part;
    input_.MoveMouseBy(target - motion.applied);
    motion.applied = target;
    motion.ended = part >= 1.0f;
    return !motion.ended || motion.drag;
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
            // The first enabled pressable takes the press. Returning at once also means the
            // component list is not walked further after the press may have changed it.
            pressable->Press();
            return;
        }
    }
    ScriptError(action, "nothing to press at '" + action.objectPath + "'");
}

// The press lands on the control's centre in a frame of its own, so the control takes it before
// the pointer moves.
void ScriptPlayer::Drag(const ScriptAction& action) {
    engine::GameObject* object = engine_.Find(action.objectPath);
    if (object == nullptr) return ScriptError(action, "no active object at '" + action.objectPath + "'");
    const auto rect = ui::RectTransform::CanvasRectOf(*object);
    if (!rect) return ScriptError(action, "'" + action.objectPath + "' has no RectTransform to drag on");
    // Both lookups come first, so a failed drag leaves the mouse untouched. A rect at (100, 50) of
    // 200 by 40 is pressed at (200, 70).
    input_.WarpMouse({rect->x + rect->width * 0.5f, rect->y + rect->height * 0.5f});
    input_.SetMouseButton(input::kLeftButton, true);
    Motion motion = MotionOf(action);
    motion.drag = true;
    // Stored without a first step, even at zero seconds: the next frame sees the press alone, the
    // next call moves, and the one after the motion's end lets go.
    motions_.push_back(motion);
}

void ScriptPlayer::Print(const ScriptAction& action) {
    const engine::GameObject* object = engine_.FindIncludingInactive(action.objectPath);
    if (object == nullptr) return ScriptError(action, "no object at '" + action.objectPath + "'");
    services::LogInfo("print " + object->Path() + ": active " +
                      (object->activeInHierarchy() ? "true" : "false") + ", position " +
                      engine::FieldTraits<engine::Vec3>::Describe(object->transform().position()));
}

void ScriptPlayer::GuiPress(const ScriptAction& action) {
    if (!gui::GuiPass::Current().Press(action.text))
        ScriptError(action, "no GUI button '" + action.text + "' in the last pass");
}

void ScriptPlayer::PrintField(const ScriptAction& action) {
    const engine::GameObject* object = engine_.FindIncludingInactive(action.objectPath);
    if (object == nullptr) return ScriptError(action, "no object at '" + action.objectPath + "'");
    for (const auto& component : object->components()) {
        if (component->TypeName() != action.componentType) continue;
        const engine::FieldBinding* field = component->Type().FindField(action.field);
        if (field == nullptr)
            return ScriptError(action, action.componentType + " has no field " + action.field);
        // Not every field has a describe function, so it is tested before the call below.
        if (!field->describe) {
            return ScriptError(
                action, action.componentType + "." + action.field + " is a record, which has no read-out");
        }
        services::LogInfo("print " + object->Path() + " " + action.componentType + "." + action.field +
                          " = " + field->describe(*component));
        return;
    }
    ScriptError(action, "no " + action.componentType + " on '" + action.objectPath + "'");
}

void ScriptPlayer::PrintStore(const ScriptAction& action) {
    const services::KeyValueStore& store = services::Store();
    // HasKey tells a stored 0 from a key that is not there.
    services::LogInfo("print store " + action.field + " = " +
                      (store.HasKey(action.field) ? std::to_string(store.GetInt(action.field)) : "absent"));
}

// Unlike a press, a call also reaches inactive objects and disabled components. The first
// component of the named type decides, even if a later one of that type would do.
void ScriptPlayer::Call(const ScriptAction& action) {
    engine::GameObject* object = engine_.FindIncludingInactive(action.objectPath);
    if (object == nullptr) return ScriptError(action, "no object at '" + action.objectPath + "'");
    for (const auto& component : object->components()) {
        if (component->TypeName() != action.componentType) continue;
        const engine::OperationBinding* operation = component->Type().FindOperation(action.operation);
        // The argument must match both ways: a missing integer is refused, and so is one the
        // operation does not take.
        if (operation == nullptr || operation->takesInt != action.argument.has_value()) {
            return ScriptError(action, action.componentType + " has no operation " + action.operation +
                                           (action.argument ? " taking an integer" : " without arguments"));
        }
        // After that check, the 0 stands in only for operations that take no integer.
        operation->call(*component, action.argument.value_or(0));
        return;
    }
    ScriptError(action, "no " + action.componentType + " on '" + action.objectPath + "'");
}

}  // namespace pounce
