/*
 * Merges the enabled touch controls with keyboard and mouse into one set of values per Update,
 * stored in the input state. The getters only read that stored set, so callers between two updates
 * see the same values.
 */
#include "platform/input/Controls.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/input/TouchControl.h"

namespace input {

engine::Vec2 Controls::Move() {
    return Input::state().controls().move;
}

engine::Vec2 Controls::Look() {
    return Input::state().controls().look;
}

bool Controls::Fire() {
    return Input::state().controls().fire;
}

bool Controls::Run() {
    return Input::state().controls().run;
}

float Controls::Zoom() {
    return Input::state().controls().zoom;
}

bool Controls::SwitchWeapon() {
    return Input::state().controls().switchWeapon;
}

bool Controls::Reload() {
    return Input::state().controls().reload;
}

bool Controls::Jump() {
    return Input::state().controls().jump;
}

bool Controls::Escape() {
    return Input::state().controls().escape;
}

std::vector<TouchControl*>& Controls::Enabled() {
    // Created on first use, so it exists whenever the first control is added. It holds plain
    // pointers, so a control must be removed before it is destroyed.
    static std::vector<TouchControl*> enabled;
    return enabled;
}

void Controls::Add(TouchControl& control) {
    Enabled().push_back(&control);
}

void Controls::Remove(TouchControl& control) {
    auto& enabled = Enabled();
    enabled.erase(std::remove(enabled.begin(), enabled.end(), &control), enabled.end());
}

void Controls::Update(InputState& state) {
    const bool locked = state.lockState() == CursorLockMode::Locked;
    TouchControl::Taken taken{};
    // All controls track before anything is gathered, so `taken` is complete when the fire button
    // is judged below.
    for (TouchControl* control : Enabled())
        control->Track(state, !locked, taken);
    ControlValues values;
    for (const TouchControl* control : Enabled())
        control->Gather(values);
    // Clamped per axis: stick 0.8 plus key 1 gives 1, while a diagonal may still be (1, 1).
    values.move = glm::clamp(values.move + state.KeyboardMove(), engine::Vec2(-1.0f), engine::Vec2(1.0f));
    if (locked) values.look += state.mouseDelta();
    // A mouse press that a touch control has taken does not fire as well.
    values.fire = values.fire || (state.GetMouseButton(kLeftButton) && !taken[InputState::kMousePointer]);
    values.run = values.run || state.GetKey(Key::LeftShift) || state.GetKey(Key::RightShift);
    values.zoom = state.mouseScrollDelta().y;
    // A press counts once, whether a button, a key or the mouse gave it, and a finger resting on
    // a button does not fire it again.
    const ControlValues& last = state.controls();
    values.switchHeld = values.switchHeld || state.GetMouseButton(kRightButton);
    values.reloadHeld = values.reloadHeld || state.GetKey(Key::R);
    values.jumpHeld = values.jumpHeld || state.GetKey(Key::Space);
    // Sources are merged before comparing with the last update: held no, yes, yes gives a press of
    // no, yes, no, and adding a key to a held button gives no second press.
    values.switchWeapon = values.switchHeld && !last.switchHeld;
    values.reload = values.reloadHeld && !last.reloadHeld;
    values.jump = values.jumpHeld && !last.jumpHeld;
    values.escape = state.GetKeyDown(Key::Escape);
    for (TouchControl* control : Enabled())
        control->Show(values);
    // Stored last, because `last` above must still read the previous values.
    state.SetControls(values);
}

}  // namespace input
