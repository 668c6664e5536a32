#pragma once
// Draws the game's UI with Dear ImGui: every shown image as a textured quad on a canvas of
// 1280x720 reference units centred on the window (y up, positions from the centre), every
// usable button as an invisible ImGui button over its rect, then the ads and the alert boxes
// over everything. Clicks are collected, not acted on, so the runner can hand them to the game
// between frames as input would arrive.
#include <optional>
#include <vector>

#include "platform/desktop/TextureCache.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/vendors/AlertBoxes.h"
#include "platform/vendors/SimulatedNetwork.h"

namespace desktop {

// What the player did in one frame.
struct UiInput {
    std::vector<engine::Ref<ui::Button>> presses;
    bool alertDismissed = false;
};

// What is over the game.
struct Overlays {
    const vendors::AdDisplay* ads = nullptr;
    std::optional<double> adSecondsLeft;  // of the full-screen ad, when known
    const vendors::android::AlertBoxes* alerts = nullptr;
};

class UiRenderer {
  public:
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;

    // Between Window::BeginFrame and Window::RenderFrame.
    UiInput Draw(const engine::Engine& engine, const Overlays& overlays);

  private:
    TextureCache textures_;
};

}  // namespace desktop
