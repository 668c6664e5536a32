#pragma once
// The placement of a UI object inside its canvas: where its anchor puts it and how large it is.
// Its scale is the object's transform scale; its visibility is the object's active flag. Anchors
// are fractions of the parent's rect (0,0 its bottom left, 1,1 its top right): both at one point,
// the object keeps its size and sits at anchoredPosition from that point; apart, it stretches
// with the parent, sizeDelta adding to the span between them (see RectPlacement).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ui {

class RectTransform : public engine::Component {
    POUNCE_COMPONENT(RectTransform)

  public:
    engine::Vec2 anchoredPosition{0.0f};
    engine::Vec2 sizeDelta{100.0f, 100.0f};
    engine::Vec2 anchorMin{0.5f};
    engine::Vec2 anchorMax{0.5f};
};

}  // namespace ui
