#pragma once
// A spawn-point marker: visible in the editor, hidden in play. It spawns nothing itself.
#include "platform/engine/Component.h"

namespace game {

class Spawner final : public engine::Component {
    POUNCE_COMPONENT(Spawner)

  public:
    void Start() override;
};

}  // namespace game
