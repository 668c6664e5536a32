/*
 * SetLocked sets lock mode and visibility together as opposites; locked() asks the cursor for the
 * mode, so nothing is stored here.
 */
#include "platform/kits/weapons/MouseLock.h"

#include "platform/input/Cursor.h"

namespace kits::weapons {

bool MouseLock::locked() {
    return input::Cursor::lockState() == input::CursorLockMode::Locked;
}

void MouseLock::SetLocked(bool locked) {
    input::Cursor::SetLockState(locked ? input::CursorLockMode::Locked : input::CursorLockMode::None);
    input::Cursor::SetVisible(!locked);
}

}  // namespace kits::weapons
