#pragma once
// The placement of a UI object inside its canvas: where its anchor puts it and how large it is.
// Its scale is the object's transform scale; its visibility is the object's active flag.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ui {

class RectTransform : public engine::Component {
    POUNCE_COMPONENT(RectTransform)

  public:
    engine::Vec2 anchoredPosition{0.0f};
    engine::Vec2 sizeDelta{100.0f, 100.0f};
};

}  // namespace ui
