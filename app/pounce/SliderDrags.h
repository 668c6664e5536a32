#pragma once
// The UI's sliders dragged by the frame's pointers: a pointer (the mouse's left button or a finger)
// that goes down on a slider's rect takes it, the topmost where sliders overlap (the one made
// last), moves its value while held and lets it go when lifted, wherever that is. The window's
// mouse and fingers and a script's mouse actions land in the same input state, so a slider drags
// the same in a window and headless. While the cursor is locked the mouse is on no slider.
// Sliders are looked up only when a pointer goes down, so a steady frame allocates nothing.
#include <array>

#include "platform/engine/Engine.h"
#include "platform/input/InputState.h"
#include "platform/ui/Slider.h"

namespace pounce {

class SliderDrags {
  public:
    // After the state's BeginFrame, before the frame's step.
    void Update(const engine::Engine& engine, const input::InputState& state);

  private:
    void Release(int slot);

    std::array<engine::Ref<ui::Slider>, input::InputState::kMaxPointers> held_{};
};

}  // namespace pounce
