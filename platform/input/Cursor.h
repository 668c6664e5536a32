#pragma once
// The cursor as the game wants it: locked (pointer lock: hidden, only motion reported), confined
// to the window, or free, and whether it shows. The window applies it before each frame;
// headless it is only kept.
#include "platform/input/InputState.h"

namespace input {

class Cursor {
  public:
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    static bool visible();
    static void SetVisible(bool visible);
};

}  // namespace input
