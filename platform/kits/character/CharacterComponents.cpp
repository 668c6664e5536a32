/*
 * Adds the component types of the hero's controller and the footstep player to the registry it is
 * given.
 */
#include "platform/kits/character/CharacterComponents.h"

#include "platform/kits/character/FootstepPlayer.h"
#include "platform/kits/character/ThirdPersonController.h"

namespace kits::character {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Add(ThirdPersonController::StaticType());
    registry.Add(FootstepPlayer::StaticType());
}

}  // namespace kits::character
