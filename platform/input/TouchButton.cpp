/*
 * Gives a touch on the button to the game as the action named by its string, and shows that
 * action's merged state back as held, down and up. Gather runs on the touch values before the
 * keyboard and mouse join them, Show on the result, so a button also lights up for its key.
 */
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
    // Exact match, case included: "fire" is no action and gives Role::None.
    if (action == "Fire") return Role::Fire;
    if (action == "Run") return Role::Run;
    if (action == "Switch") return Role::Switch;
    if (action == "Reload") return Role::Reload;
    if (action == "Jump") return Role::Jump;
    return Role::None;
}

// A button for no action still shows its own touches; it only gives nothing to the game.
void TouchButton::Awake() {
    if (role() == Role::None) {
        services::LogError("TouchButton on '" + gameObject().Path() +
                           "': action must be Fire, Run, Switch, Reload or Jump, got '" +
                           services::Printable(action, 80) + "'");
    }
}

void TouchButton::Gather(ControlValues& touch) const {
    // Looks at the button's own touch and not at held_, which may come from a key or from another
    // button of the same action.
    if (!dragging()) return;
    switch (role()) {
        case Role::Fire:
            touch.fire = true;
            break;
        case Role::Run:
            touch.run = true;
            break;
        case Role::Switch:
            // Switch, Reload and Jump report only that they are held; the press is worked out
            // later from the merged values.
            touch.switchHeld = true;
            break;
        case Role::Reload:
            touch.reloadHeld = true;
            break;
        case Role::Jump:
            touch.jumpHeld = true;
            break;
        case Role::None:
            break;
    }
}

void TouchButton::Show(const ControlValues& merged) {
    const Role own = role();
    // Stands for a button with no action, which has no merged value to show.
    bool held = dragging();
    switch (own) {
        case Role::Fire:
            held = merged.fire;
            break;
        case Role::Run:
            held = merged.run;
            break;
        case Role::Switch:
            held = merged.switchHeld;
            break;
        case Role::Reload:
            held = merged.reloadHeld;
            break;
        case Role::Jump:
            held = merged.jumpHeld;
            break;
        case Role::None:
            break;
    }
    // The edges compare with the previous frame, so held_ must be overwritten last. Held over two
    // frames and then let go, the button reads down, then neither, then up.
    down_ = held && !held_;
    up_ = !held && held_;
    held_ = held;
}

}  // namespace input
