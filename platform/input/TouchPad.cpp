#include "platform/input/TouchPad.h"

namespace input {

const engine::ComponentType& TouchPad::StaticType() {
    static const auto type = engine::TypeBuilder<TouchPad>("TouchPad").Build();
    return type;
}

// Motion before the pointer landed on the pad is not the pad's.
void TouchPad::OnPress(const Pointer&) {
    value_ = engine::Vec2(0.0f);
}

void TouchPad::OnDrag(const Pointer& pointer) {
    value_ = pointer.delta;
}

void TouchPad::OnRelease() {
    value_ = engine::Vec2(0.0f);
}

void TouchPad::Gather(ControlValues& touch) const {
    touch.look += value_;
}

}  // namespace input
