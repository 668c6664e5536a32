#pragma once
// Locks and hides the pointer for play; Escape gives it back and takes it again.
#include "platform/engine/Component.h"

namespace game {

class HideMouse final : public engine::Component {
    POUNCE_COMPONENT(HideMouse)

  public:
    void Start() override;
    void Update() override;

  private:
    void Apply() const;
    bool MouseToggle = false;  // pointer locked and hidden
};

}  // namespace game
