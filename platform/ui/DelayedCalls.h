#pragma once
// Runs its authored calls once, `delay` seconds of game time after its first frame: a scene's
// own timer for what should start a while after the scene does (a rotation of offers, a hint).
// A time scale of 0 holds it, as every game-clock timer.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/ButtonCall.h"

namespace ui {

class DelayedCalls final : public engine::Component {
    POUNCE_COMPONENT(DelayedCalls)

  public:
    float delay = 0.0f;
    std::vector<ButtonCall> calls;

    void Start() override;
    void RunCalls();
};

}  // namespace ui
