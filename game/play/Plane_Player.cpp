/*
 * Builds a field-less type once; later calls return the same object.
 */
#include "game/play/Plane_Player.h"

namespace game {

const engine::ComponentType& Plane_Player::StaticType() {
    static const auto type = engine::TypeBuilder<Plane_Player>("Plane_Player").Build();
    return type;
}

}  // namespace game
