/*
 * Hands the kit's component types to the engine's registry, one Add for each; a new component of
 * the kit needs its header and a line here to be registered with the others.
 */
#include "platform/kits/weapons/WeaponsComponents.h"

#include "platform/kits/weapons/Bullet.h"
#include "platform/kits/weapons/Crosshair.h"
#include "platform/kits/weapons/DamageManager.h"
#include "platform/kits/weapons/Gun.h"
#include "platform/kits/weapons/PlayerController.h"
#include "platform/kits/weapons/PlayerDead.h"
#include "platform/kits/weapons/ShooterAI.h"
#include "platform/kits/weapons/WeaponController.h"

namespace kits::weapons {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Add(Bullet::StaticType());
    registry.Add(Crosshair::StaticType());
    registry.Add(DamageManager::StaticType());
    registry.Add(Gun::StaticType());
    registry.Add(PlayerController::StaticType());
    registry.Add(PlayerDead::StaticType());
    registry.Add(ShooterAI::StaticType());
    registry.Add(WeaponController::StaticType());
}

}  // namespace kits::weapons
