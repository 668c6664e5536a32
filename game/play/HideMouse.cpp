/*
 * Holds the wanted pointer state in MouseToggle and pushes it to the cursor at Start and on every
 * Update.
 */
#include "game/play/HideMouse.h"

#include "platform/input/Cursor.h"
#include "platform/input/Input.h"

namespace game {

const engine::ComponentType& HideMouse::StaticType() {
    static const auto type = engine::TypeBuilder<HideMouse>("HideMouse").Build();
    return type;
}

void HideMouse::Apply() const {
    if (MouseToggle) {
        // Locked, then at once confined to the window: the confinement is what stays.
        input::Cursor::SetLockState(input::CursorLockMode::Locked);
        input::Cursor::SetLockState(input::CursorLockMode::Confined);
        input::Cursor::SetVisible(false);
    } else {
        input::Cursor::SetLockState(input::CursorLockMode::None);
        input::Cursor::SetVisible(true);
    }
}

void HideMouse::Start() {
    MouseToggle = true;
    Apply();
}

void HideMouse::Update() {
    if (input::Input::GetKeyDown(input::Key::Escape)) MouseToggle = !MouseToggle;
    // Applied on each frame, not just on a key press, so a cursor state set elsewhere is
    // overwritten at the next Update.
    Apply();
}

}  // namespace game
