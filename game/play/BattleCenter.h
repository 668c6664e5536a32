#pragma once
// The centre of a battle area, which the weapon kit's AI refers to.
#include "platform/engine/Component.h"

namespace game {

class BattleCenter final : public engine::Component {
    POUNCE_COMPONENT(BattleCenter)

  public:
    bool FixedFloor = true;
};

}  // namespace game
