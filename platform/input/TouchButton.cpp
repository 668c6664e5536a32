#include "platform/input/TouchButton.h"

#include "platform/engine/GameObject.h"
#include "platform/services/Printable.h"
#include "platform/services/Services.h"

namespace input {

const engine::ComponentType& TouchButton::StaticType() {
    static const auto type =
        engine::TypeBuilder<TouchButton>("TouchButton").Field("action", &TouchButton::action).Build();
    return type;
}

TouchButton::Role TouchButton::role() const {
    return action == "Fire" ? Role::Fire : action == "Run" ? Role::Run : Role::None;
}

// A button for no action still shows its own touches; it only gives nothing to the game.
void TouchButton::Awake() {
    if (role() == Role::None) {
        services::LogError("TouchButton on '" + gameObject().Path() + "': action must be Fire or Run, got '" +
                           services::Printable(action, 80) + "'");
    }
}

void TouchButton::Gather(ControlValues& touch) const {
    if (!dragging()) return;
    if (role() == Role::Fire) touch.fire = true;
    if (role() == Role::Run) touch.run = true;
}

void TouchButton::Show(const ControlValues& merged) {
    const Role own = role();
    const bool held = own == Role::Fire ? merged.fire : own == Role::Run ? merged.run : dragging();
    down_ = held && !held_;
    up_ = !held && held_;
    held_ = held;
}

}  // namespace input
