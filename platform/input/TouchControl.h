#pragma once
// The base of the on-screen controls: a control takes a pointer (the mouse's left button or a
// finger) that goes down on its rect and no control before it took, follows it while it is held
// and lets go when it is lifted or the control is disabled. Controls::Update drives every enabled
// control once before each frame, in the order they were enabled.
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/input/InputState.h"
#include "platform/ui/Sprite.h"

namespace input {

class TouchControl : public engine::Component {
  public:
    bool dragging() const { return slot_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Where the control was when the pointer went down; drags measure from it.
    const ui::Rect& pressedRect() const { return pressedRect_; }

    virtual void OnPress(const Pointer& pointer) = 0;
    virtual void OnDrag(const Pointer& pointer) = 0;
    virtual void OnRelease() = 0;
    // Adds what a touch gives to the frame's values, before the keyboard and mouse are merged in.
    virtual void Gather(ControlValues& touch) const = 0;
    // Shows the merged values (a stick follows the keys, a button the mouse).
    virtual void Show(const ControlValues& merged) = 0;

  private:
    friend class Controls;
    using Taken = std::array<bool, InputState::kMaxPointers>;

    // The mouse takes no new control while it is locked: the cursor is nowhere on the canvas.
    void Track(const InputState& state, bool mouseFree, Taken& taken);
    void Release();

    int slot_ = -1;  // the pointer it follows, none when negative
    ui::Rect pressedRect_{};
};

}  // namespace input
