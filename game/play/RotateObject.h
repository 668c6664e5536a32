#pragma once
// Spins its object about one of its own axes, a fixed number of degrees every frame.
#include <string>

#include "platform/engine/Component.h"

namespace game {

class RotateObject final : public engine::Component {
    POUNCE_COMPONENT(RotateObject)

  public:
    std::string Axis = "y";  // "x", "y" or "z"; anything else turns nothing
    float Speed = 0.0f;      // degrees per frame

    void Update() override;
};

}  // namespace game
