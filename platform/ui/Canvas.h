#pragma once
// The root of a UI: the objects under a canvas are drawn with it, canvases one after another.
// renderMode 0 draws over everything (screen-space overlay); 1 (screen-space camera) goes behind
// what a camera draws in front of it, so those canvases come first, before the 3D. Within a mode,
// a higher sortingOrder draws later (on top); equal orders keep the scene's order.
//
// renderMode 2 (world space) stands in the scene: a bar over an enemy's head, say. Its own rect is
// its RectTransform's size, centred on its object, one unit being as long as its object's world
// scale; what it holds is laid out in it as on any canvas. It is drawn facing the view, at the
// size its distance gives, after the 3D and before the overlays, the farthest first, and not when
// it is behind the camera or something on another layer than its own stands in front of it.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace ui {

class Canvas : public engine::Component {
    POUNCE_COMPONENT(Canvas)

  public:
    static constexpr int kScreenSpaceOverlay = 0;
    static constexpr int kScreenSpaceCamera = 1;
    static constexpr int kWorldSpace = 2;

    int renderMode = kScreenSpaceOverlay;
    int sortingOrder = 0;

    bool behindScene() const { return renderMode == kScreenSpaceCamera; }
    bool inWorld() const { return renderMode == kWorldSpace; }

    // The canvas `object` is drawn under: the nearest enabled one on it or above it; none for
    // UI placed without a canvas, which draws as an overlay of order 0.
    static const Canvas* Of(const engine::GameObject& object);
    // `canvases` in the order they are drawn.
    static std::vector<const Canvas*> DrawOrder(std::vector<const Canvas*> canvases);
};

}  // namespace ui
