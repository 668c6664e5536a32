#pragma once
// Hides its object once its UI image has faded to nothing, and re-arms a second later, so the
// object fades and hides again each time it is shown.
#include "platform/engine/Component.h"

namespace game {

class DestroyFadeImage1 final : public engine::Component {
    POUNCE_COMPONENT(DestroyFadeImage1)

  public:
    void Start() override { flag_ = true; }
    void Update() override;
    void Rearm() { flag_ = true; }

  private:
    bool flag_ = false;
};

}  // namespace game
