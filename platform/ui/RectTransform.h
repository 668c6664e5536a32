#pragma once
// The placement of a UI object inside its canvas: where its anchor puts it and how large it is.
// Its scale is the object's transform scale; its visibility is the object's active flag.
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Sprite.h"

namespace ui {

class RectTransform : public engine::Component {
    POUNCE_COMPONENT(RectTransform)

  public:
    engine::Vec2 anchoredPosition{0.0f};
    engine::Vec2 sizeDelta{100.0f, 100.0f};

    // Where `object` lies on the canvas, in reference units from its centre, y up; x and y are the
    // lower left corner. A child's position counts from its parent's centre and every parent's
    // scale applies to it, so a panel scaled as a whole scales what it holds; a negative scale
    // mirrors positions while the size stays positive. Parents without a RectTransform add only
    // their scale. Nothing for an object without a RectTransform of its own.
    static std::optional<Rect> CanvasRectOf(const engine::GameObject& object);
};

}  // namespace ui
