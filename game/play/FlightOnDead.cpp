/*
 * Registers an empty handler, so OnDead finds a receiver here and changes nothing on the object.
 */
#include "game/play/FlightOnDead.h"

namespace game {

const engine::ComponentType& FlightOnDead::StaticType() {
    static const auto type =
        engine::TypeBuilder<FlightOnDead>("FlightOnDead").Message("OnDead", &FlightOnDead::OnDead).Build();
    return type;
}

void FlightOnDead::OnDead(engine::Ref<engine::GameObject> /*killer*/) {}

}  // namespace game
