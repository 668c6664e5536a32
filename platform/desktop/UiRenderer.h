#pragma once
// Draws the game's UI with Dear ImGui, canvas by canvas (see ui::Canvas): every shown image as a
// textured quad (tinted, filled), every text as glyph quads where ui::TextLayout put its lines, on
// a canvas of 1280x720 reference units centred on the window (laid out by ui::RectTransform), the
// sliders with pictures of their own as track, fill and handle, the on-screen controls without
// pictures as translucent shapes, every usable button as
// an invisible ImGui button over its rect, then the ads and the alert boxes over everything; and,
// once the frame's OnGUI hooks have run after the render pass, that OnGUI pass (gui::GuiPass).
// Canvases drawn behind the scene come earlier, on their own, before the scene's meshes
// (DrawBackdrop). Clicks are collected, not acted on, so the frame driver can hand them to the
// game between frames as input would arrive.
#include <functional>
#include <memory>
#include <vector>

#include "platform/desktop/FrontEnd.h"
#include "platform/desktop/TextureCache.h"
#include "platform/engine/Engine.h"

#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

struct ImDrawList;

namespace desktop {

class UiRenderer {
  public:
    static constexpr float kReferenceWidth = ui::RectTransform::kCanvasWidth;
    static constexpr float kReferenceHeight = ui::RectTransform::kCanvasHeight;

    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // The canvases drawn behind the scene (render mode 1), straight into the frame: after
    // Window::BeginFrame, before the scene's meshes. `beneath` runs first, only when there is
    // anything to draw: what the canvases must cover.
    void DrawBackdrop(const engine::Engine& engine, const std::function<void()>& beneath);
    // Between Window::BeginFrame and Window::RenderFrame.
    UiInput Draw(const engine::Engine& engine, const Overlays& overlays);
    // The frame's OnGUI pass, recorded after the render pass: after Draw, before
    // Window::RenderFrame. Its buttons take clicks unless Draw found an ad or an alert up.
    void DrawGui();

  private:
    bool guiClickable_ = true;
    std::unique_ptr<ImDrawList> backdrop_;
    TextureCache textures_;
    std::vector<const ui::Button*> held_;
};

}  // namespace desktop
