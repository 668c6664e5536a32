#pragma once
// A frame-rate label drawn in the GUI pass, measured twice a second by a routine; "Pause" while
// the game clock does not run at normal speed.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/GUIStyle.h"
#include "platform/ui/Sprite.h"

namespace game {

class fps3 final : public engine::Component {
    POUNCE_COMPONENT(fps3)

  public:
    ui::Rect recc{5.0f, 40.0f, 100.0f, 25.0f};
    gui::GUIStyle gui1;

    void Start() override;
    void OnGUI() override;
    const std::string& label() const { return label_; }

  private:
    engine::Routine Measure();
    std::string label_;
    float count_ = 0.0f;
};

}  // namespace game
