/*
 * Builds the marker's type once, on first request, without fields.
 */
#include "game/play/Plane_AI.h"

namespace game {

const engine::ComponentType& Plane_AI::StaticType() {
    static const auto type = engine::TypeBuilder<Plane_AI>("Plane_AI").Build();
    return type;
}

}  // namespace game
