/*
 * Turns a drag into a move value, and shows the merged move while nothing drags the stick. Both go
 * through value_, so dragging() decides which of them owns it.
 */
#include "platform/input/Joystick.h"

#include <algorithm>

namespace input {

const engine::ComponentType& Joystick::StaticType() {
    static const auto type = engine::TypeBuilder<Joystick>("Joystick").Build();
    return type;
}

void Joystick::Follow(engine::Vec2 position) {
    const ui::Rect& rect = pressedRect();
    // The lower bound keeps a rect with no width or height from dividing by zero.
    const engine::Vec2 half(std::max(rect.width * 0.5f, 1e-3f), std::max(rect.height * 0.5f, 1e-3f));
    const engine::Vec2 centre(rect.x + half.x, rect.y + half.y);
    // With x 100 and width 200 the centre is 200: a pointer at 250 reads 0.5, and one at 350 reads
    // 1.5, clamped to 1.
    value_ = glm::clamp((position - centre) / half, engine::Vec2(-1.0f), engine::Vec2(1.0f));
}

void Joystick::OnPress(const Pointer& pointer) {
    Follow(pointer.position);
}

void Joystick::OnDrag(const Pointer& pointer) {
    Follow(pointer.position);
}

void Joystick::OnRelease() {
    value_ = engine::Vec2(0.0f);
}

void Joystick::Gather(ControlValues& touch) const {
    // Undragged, value_ holds the last merged move, which must not be fed back in as touch.
    if (dragging()) touch.move += value_;
}

void Joystick::Show(const ControlValues& merged) {
    if (!dragging()) value_ = merged.move;
}

}  // namespace input
