#pragma once
// A UI slider: a value between minValue and maxValue set by dragging along its rect from left to
// right. A pointer that goes down on the rect takes the slider and moves the value while it is
// held; every change reaches onValueChanged. Not interactable, disabled or inactive, it ignores
// pointers. Pointer positions are in reference-canvas units, as RectTransform::CanvasRectOf.
// Its pictures, when it has them, are drawn over its rect: the track whole, the fill up to the
// value, the handle at the value.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/ui/Sprite.h"

namespace ui {

class Slider : public engine::Component {
    POUNCE_COMPONENT(Slider)

  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool interactable = true;
    std::shared_ptr<const Sprite> trackSprite;
    std::shared_ptr<const Sprite> fillSprite;
    std::shared_ptr<const Sprite> handleSprite;
    engine::Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamped into the range; raises onValueChanged when the value changes.
    void SetValue(float value);
    // The value as a fraction of the range.
    float normalizedValue() const;
    bool dragging() const { return dragging_; }

    // True when the pointer went down on the slider's rect and it took the drag.
    bool PointerDown(engine::Vec2 position);
    void PointerMove(engine::Vec2 position);
    void PointerUp() { dragging_ = false; }

    void OnDisable() override { dragging_ = false; }

  private:
    void MoveTo(engine::Vec2 position);

    float value_ = 0.0f;
    bool dragging_ = false;
};

}  // namespace ui
