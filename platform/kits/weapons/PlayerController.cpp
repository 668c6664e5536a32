/*
 * Turns a frame's input into calls on the WeaponController that Start finds on the same object,
 * and holds the mouse lock while `active`.
 */
#include "platform/kits/weapons/PlayerController.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Controls.h"
#include "platform/kits/weapons/MouseLock.h"
#include "platform/kits/weapons/WeaponController.h"
#include "platform/services/Services.h"

namespace kits::weapons {

const engine::ComponentType& PlayerController::StaticType() {
    static const auto type = engine::TypeBuilder<PlayerController>("PlayerController")
                                 .Field("active", &PlayerController::active)
                                 .Field("lockMouse", &PlayerController::lockMouse)
                                 .Build();
    return type;
}

void PlayerController::Start() {
    weapons_ = gameObject().GetComponent<WeaponController>();
    if (weapons_ == nullptr) {
        services::LogError("PlayerController on '" + gameObject().Path() +
                           "': needs a WeaponController on its object; it fires nothing");
    }
}

void PlayerController::Update() {
    if (!active) return;
    // Checked in each active frame, so a lock lost elsewhere returns; it comes before the null
    // check and so works without weapons too.
    if (lockMouse && !MouseLock::locked()) MouseLock::SetLocked(true);
    if (weapons_ == nullptr) return;
    // Switching comes first, so a reload or shot in the same frame goes to the new gun.
    if (input::Controls::SwitchWeapon()) weapons_->SwitchWeapon();
    if (input::Controls::Reload()) weapons_->Reload();
    if (input::Controls::Fire()) weapons_->Fire();
}

}  // namespace kits::weapons
