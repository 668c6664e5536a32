#pragma once
// A marker the level's planes carry; it has no behaviour.
#include "platform/engine/Component.h"

namespace game {

class Plane_AI final : public engine::Component {
    POUNCE_COMPONENT(Plane_AI)
};

}  // namespace game
