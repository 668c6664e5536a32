#pragma once
// How game code reads input: this frame's state, whichever front end filled it.
//
//   if (input::Input::GetKeyDown(input::Key::Space)) Jump();
//   const float turn = input::Input::GetAxis("Mouse X");
//
// The frame driver puts its front end's state in place for the run; with none in place every
// read is of an idle state (nothing held, no motion). Positions are in reference-canvas units
// (see InputState.h).
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/input/InputState.h"
#include "platform/input/Key.h"

namespace input {

class Input {
  public:
    static bool GetKey(Key key) { return state().GetKey(key); }
    static bool GetKeyDown(Key key) { return state().GetKeyDown(key); }
    static bool GetKeyUp(Key key) { return state().GetKeyUp(key); }
    static bool GetMouseButton(int button) { return state().GetMouseButton(button); }
    static bool GetMouseButtonDown(int button) { return state().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return state().GetMouseButtonUp(button); }
    static engine::Vec2 mousePosition() { return state().mousePosition(); }
    static engine::Vec2 mouseDelta() { return state().mouseDelta(); }
    static engine::Vec2 mouseScrollDelta() { return state().mouseScrollDelta(); }
    // 0 for a name that is no axis, which is reported once per name.
    static float GetAxis(std::string_view name);

    static InputState& state();
    // Puts `state` in place (nothing: the idle one) and gives back what was.
    static InputState* Use(InputState* state);
};

}  // namespace input
