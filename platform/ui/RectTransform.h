#pragma once
// The placement of a UI object inside its canvas: where its anchor puts it and how large it is.
// Its scale is the object's transform scale; its visibility is the object's active flag. Anchors
// are fractions of the parent's rect (0,0 its bottom left, 1,1 its top right): both at one point,
// the object keeps its size and sits at anchoredPosition from that point; apart, it stretches
// with the parent, sizeDelta adding to the span between them (see RectPlacement).
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Sprite.h"

namespace ui {

class RectTransform : public engine::Component {
    POUNCE_COMPONENT(RectTransform)

  public:
    // The reference canvas every UI is laid out on, scaled to fit the window when drawn.
    static constexpr float kCanvasWidth = 1280.0f;
    static constexpr float kCanvasHeight = 720.0f;

    engine::Vec2 anchoredPosition{0.0f};
    engine::Vec2 sizeDelta{100.0f, 100.0f};
    engine::Vec2 anchorMin{0.5f};
    engine::Vec2 anchorMax{0.5f};

    // Where `object` lies on the canvas, in reference units from its centre, y up; x and y are the
    // lower left corner. A child is placed within its parent's rect (the canvas for the outermost)
    // by its anchors, and every parent's scale applies to it, so a panel scaled as a whole scales
    // what it holds and one resized carries its stretched children; a negative scale mirrors
    // positions while the size stays positive. Parents without a RectTransform add only their
    // scale. Under a world-space canvas the rect is in that canvas's units from its centre
    // instead: the canvas's own size, with nothing above it counting. Nothing for an object
    // without a RectTransform of its own.
    static std::optional<Rect> CanvasRectOf(const engine::GameObject& object);
};

}  // namespace ui
