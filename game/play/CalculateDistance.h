#pragma once
// Keeps the distance to the character and, beyond a firing distance, turns to face it.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace game {

class CalculateDistance final : public engine::Component {
    POUNCE_COMPONENT(CalculateDistance)

  public:
    engine::Ref<engine::GameObject> Player;
    float DistanceOfFiring = 0.0f;
    float Dis = 0.0f;  // the last measured distance

    void Update() override;
};

}  // namespace game
