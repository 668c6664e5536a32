#pragma once
// Marks the object whose kills count for the player, and keeps the weapon kit's player-side
// components found beside it.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/kits/weapons/Crosshair.h"
#include "platform/kits/weapons/PlayerController.h"

namespace game {

class PlayerManager final : public engine::Component {
    POUNCE_COMPONENT(PlayerManager)

  public:
    engine::Ref<kits::weapons::PlayerController> PlayerControl;
    engine::Ref<kits::weapons::Crosshair> Indicate;

    void Awake() override;
};

}  // namespace game
