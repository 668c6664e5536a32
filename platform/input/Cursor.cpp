/*
 * Passes each cursor request to whichever InputState is current at the call, so the settings
 * belong to that state and nothing is kept here.
 */
#include "platform/input/Cursor.h"

#include "platform/input/Input.h"

namespace input {

CursorLockMode Cursor::lockState() {
    return Input::state().lockState();
}

void Cursor::SetLockState(CursorLockMode mode) {
    Input::state().SetLockState(mode);
}

bool Cursor::visible() {
    return Input::state().cursorVisible();
}

void Cursor::SetVisible(bool visible) {
    Input::state().SetCursorVisible(visible);
}

}  // namespace input
