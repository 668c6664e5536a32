#pragma once
// The hero's hands on its guns: while `active`, the fire input (left mouse button or the Fire
// button) fires the weapon controller on this object, a switch press (right button or the Switch
// button) changes guns and a reload press (R or the Reload button) reloads. The HUD turns
// `active` off while paused or over, and with `lockMouse` an active controller keeps the mouse
// locked for looking around.
#include "platform/engine/Component.h"

namespace kits::weapons {

class WeaponController;

class PlayerController final : public engine::Component {
    POUNCE_COMPONENT(PlayerController)

  public:
    bool active = true;
    bool lockMouse = true;

    WeaponController* weapons() const { return weapons_; }

    void Start() override;
    void Update() override;

  private:
    WeaponController* weapons_ = nullptr;
};

}  // namespace kits::weapons
