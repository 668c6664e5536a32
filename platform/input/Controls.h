#pragma once
// The game's controls, one value each whichever device gave it: the on-screen stick, buttons
// and look pad, merged with the keyboard and mouse that stand in for them.
//
//   Move()  the stick being dragged, plus WASD and the arrows; each axis clamped to [-1, 1]
//   Look()  the look pads' drags, plus the mouse's motion while the cursor is locked
//   Fire()  a Fire button held, or the left mouse button when it is on no control
//   Run()   a Run button held, or either Shift
//   Zoom()  the wheel's steps this frame
//   SwitchWeapon()  a Switch button or the right mouse button pressed this frame
//   Reload()        a Reload button or R pressed this frame
//   Jump()          a Jump button or Space pressed this frame
//   Escape()        the Escape key (a phone's back key) went down this frame
//
// Update works them out before each frame from the state the front end filled; it allocates
// nothing, so a steady frame stays free of allocations.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/input/InputState.h"

namespace input {

class TouchControl;

class Controls {
  public:
    static engine::Vec2 Move();
    static engine::Vec2 Look();
    static bool Fire();
    static bool Run();
    static float Zoom();
    static bool SwitchWeapon();
    static bool Reload();
    static bool Jump();
    static bool Escape();

    // Drives every enabled control on `state` and stores the merged values in it.
    static void Update(InputState& state);

  private:
    friend class TouchControl;
    static void Add(TouchControl& control);
    static void Remove(TouchControl& control);
    static std::vector<TouchControl*>& Enabled();
};

}  // namespace input
