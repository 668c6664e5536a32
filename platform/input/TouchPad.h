#pragma once
// An on-screen look pad: while a pointer drags on it, it reads the pointer's motion each frame
// (reference units), 0 otherwise.
#include "platform/engine/Math.h"
#include "platform/input/TouchControl.h"

namespace input {

class TouchPad : public TouchControl {
    POUNCE_COMPONENT(TouchPad)

  public:
    engine::Vec2 value() const { return value_; }

  protected:
    void OnPress(const Pointer& pointer) override;
    void OnDrag(const Pointer& pointer) override;
    void OnRelease() override;
    void Gather(ControlValues& touch) const override;
    void Show(const ControlValues&) override {}

  private:
    engine::Vec2 value_{0.0f};
};

}  // namespace input
