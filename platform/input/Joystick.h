#pragma once
// An on-screen move stick: dragged inside its rect it reads where the pointer is from the rect's
// centre, each axis scaled so the rect's edge is 1 and clamped to [-1, 1]; it goes back to 0
// when let go. Undragged it shows the keyboard's move, so its knob follows WASD and the arrows.
#include "platform/engine/Math.h"
#include "platform/input/TouchControl.h"

namespace input {

class Joystick : public TouchControl {
    POUNCE_COMPONENT(Joystick)

  public:
    engine::Vec2 value() const { return value_; }

  protected:
    void OnPress(const Pointer& pointer) override;
    void OnDrag(const Pointer& pointer) override;
    void OnRelease() override;
    void Gather(ControlValues& touch) const override;
    void Show(const ControlValues& merged) override;

  private:
    void Follow(engine::Vec2 position);

    engine::Vec2 value_{0.0f};
};

}  // namespace input
