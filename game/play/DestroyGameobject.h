#pragma once
// Destroys its own object a set time after its first frame (a spent effect, a shell casing).
#include "platform/engine/Component.h"

namespace game {

class DestroyGameobject final : public engine::Component {
    POUNCE_COMPONENT(DestroyGameobject)

  public:
    float TimeToDestroy = 0.0f;  // seconds of game time

    void Start() override;
};

}  // namespace game
