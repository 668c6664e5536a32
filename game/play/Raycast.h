#pragma once
// A debug probe: every physics step, a ray from its object along the world's forward axis, and
// the distance of what it meets on the log.
#include "platform/engine/Component.h"

namespace game {

class Raycast final : public engine::Component {
    POUNCE_COMPONENT(Raycast)

  public:
    void FixedUpdate() override;
};

}  // namespace game
