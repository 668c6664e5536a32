#pragma once
// Hides its object once the colour of its UI image has faded to nothing, once.
#include "platform/engine/Component.h"

namespace game {

class DestroyFadeImage final : public engine::Component {
    POUNCE_COMPONENT(DestroyFadeImage)

  public:
    void Start() override { flag_ = true; }
    void Update() override;

  private:
    bool flag_ = false;
};

}  // namespace game
