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

std::vector<TouchControl*>& Controls::Enabled() {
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
    for (TouchControl* control : Enabled())
        control->Track(state, !locked, taken);
    ControlValues values;
    for (const TouchControl* control : Enabled())
        control->Gather(values);
    values.move = glm::clamp(values.move + state.KeyboardMove(), engine::Vec2(-1.0f), engine::Vec2(1.0f));
    if (locked) values.look += state.mouseDelta();
    values.fire = values.fire || (state.GetMouseButton(kLeftButton) && !taken[InputState::kMousePointer]);
    values.run = values.run || state.GetKey(Key::LeftShift) || state.GetKey(Key::RightShift);
    values.zoom = state.mouseScrollDelta().y;
    for (TouchControl* control : Enabled())
        control->Show(values);
    state.SetControls(values);
}

}  // namespace input
