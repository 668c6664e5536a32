/*
 * Keeps an index into a list of guns and passes fire and reload on to the gun it names. A change
 * of the index must be followed by ShowCurrent, which brings the guns' active flags into line with
 * it.
 */
#include "platform/kits/weapons/WeaponController.h"

#include "platform/engine/GameObject.h"
#include "platform/kits/weapons/Gun.h"

namespace kits::weapons {

const engine::ComponentType& WeaponController::StaticType() {
    static const auto type = engine::TypeBuilder<WeaponController>("WeaponController")
                                 .Field("weapons", &WeaponController::weapons)
                                 .Field("currentWeapon", &WeaponController::currentWeapon)
                                 .Operation("SwitchWeapon", &WeaponController::SwitchWeapon)
                                 .Operation("Reload", &WeaponController::Reload)
                                 .Build();
    return type;
}

// An index outside the list gives null, as does an empty reference; Fire then returns false and
// Reload does nothing.
Gun* WeaponController::current() const {
    if (currentWeapon < 0 || currentWeapon >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[static_cast<std::size_t>(currentWeapon)].Get();
}

void WeaponController::Start() {
    ShowCurrent();
}

void WeaponController::ShowCurrent() {
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        if (Gun* gun = weapons[i].Get()) gun->gameObject().SetActive(static_cast<int>(i) == currentWeapon);
    }
}

bool WeaponController::Fire() {
    Gun* gun = current();
    return gun != nullptr && gun->Fire(&gameObject());
}

void WeaponController::SwitchWeapon() {
    if (weapons.empty()) return;
    // With three guns, index 2 becomes (2 + 1) % 3 = 0; an empty list is turned away first because
    // a remainder by 0 is undefined.
    currentWeapon = (currentWeapon + 1) % static_cast<int>(weapons.size());
    ShowCurrent();
}

void WeaponController::Reload() {
    if (Gun* gun = current()) gun->Reload();
}

}  // namespace kits::weapons
