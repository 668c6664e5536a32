/*
 * Publishes FixedFloor to the engine's type table; the component adds no behaviour of its own.
 */
#include "game/play/BattleCenter.h"

namespace game {

const engine::ComponentType& BattleCenter::StaticType() {
    static const auto type = engine::TypeBuilder<BattleCenter>("BattleCenter")
                                 .Field("FixedFloor", &BattleCenter::FixedFloor)
                                 .Build();
    return type;
}

}  // namespace game
