#pragma once
// On each of the hero's feet: a foot's trigger meeting the ground tells the hero's root what was
// stepped on, by the name of the mesh's material (or its texture), for the footstep player.
#include "platform/engine/Component.h"

namespace game {

class FootStepTrigger final : public engine::Component {
    POUNCE_COMPONENT(FootStepTrigger)

  public:
    void OnTriggerEnter(physics::Collider& other) override;
};

}  // namespace game
