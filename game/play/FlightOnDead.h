#pragma once
// The weapon kit reports a plane's death to it; a plane that is shot down simply stays as the kit
// leaves it, so the report is taken and nothing follows.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace game {

class FlightOnDead final : public engine::Component {
    POUNCE_COMPONENT(FlightOnDead)

  public:
    void OnDead(engine::Ref<engine::GameObject> killer);
};

}  // namespace game
