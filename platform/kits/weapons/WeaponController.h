#pragma once
// The guns a shooter carries and the one in its hands. Only the current gun's object is active,
// so the others neither show nor reload; switching goes round the list.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kits::weapons {

class Gun;

class WeaponController final : public engine::Component {
    POUNCE_COMPONENT(WeaponController)

  public:
    std::vector<engine::Ref<Gun>> weapons;
    int currentWeapon = 0;

    // The gun in hand; null without guns.
    Gun* current() const;
    // Fires the gun in hand on behalf of this controller's object.
    bool Fire();
    void SwitchWeapon();
    void Reload();

    void Start() override;

  private:
    void ShowCurrent();
};

}  // namespace kits::weapons
