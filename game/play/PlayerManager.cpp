/*
 * Looks up the weapon kit's controller and crosshair on its own object in Awake; before that call
 * neither reference has been filled in.
 */
#include "game/play/PlayerManager.h"

#include "platform/engine/GameObject.h"

namespace game {

const engine::ComponentType& PlayerManager::StaticType() {
    static const auto type = engine::TypeBuilder<PlayerManager>("PlayerManager").Build();
    return type;
}

void PlayerManager::Awake() {
    PlayerControl = gameObject().GetComponent<kits::weapons::PlayerController>();
    Indicate = gameObject().GetComponent<kits::weapons::Crosshair>();
}

}  // namespace game
