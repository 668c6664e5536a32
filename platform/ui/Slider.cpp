/*
 * Turns pointer positions into slider values. A press inside the rect starts a drag, and while it
 * lasts each move maps the pointer's x to a fraction of the range and hands the result to
 * SetValue, which clamps it, stores it and raises the event.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/PictureSet.h"
#include "platform/ui/RectTransform.h"

namespace ui {

const engine::ComponentType& Slider::StaticType() {
    static const auto type = engine::TypeBuilder<Slider>("Slider")
                                 .Field("value", &Slider::value_)
                                 .Field("minValue", &Slider::minValue)
                                 .Field("maxValue", &Slider::maxValue)
                                 .Field("interactable", &Slider::interactable)
                                 .Field("trackSprite", &Slider::trackSprite)
                                 .Field("fillSprite", &Slider::fillSprite)
                                 .Field("handleSprite", &Slider::handleSprite)
                                 .Build();
    return type;
}

void Slider::SetValue(float value) {
    // The bounds are sorted first because std::clamp needs low <= high, while a slider may run
    // backwards with minValue above maxValue.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    value = std::clamp(value, low, high);
    if (value == value_) return;
    // Stored before the event is raised, so a handler that reads value() sees the new one.
    value_ = value;
    onValueChanged.Raise(value_);
}

float Slider::normalizedValue() const {
    // A range of no width gives 0 instead of dividing by zero. A reversed range works too: from 10
    // to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

bool Slider::PointerDown(engine::Vec2 position) {
    if (!interactable || !isActiveAndEnabled()) return false;
    const auto rect = RectTransform::CanvasRectOf(gameObject());
    if (!rect || position.x < rect->x || position.x > rect->x + rect->width || position.y < rect->y ||
        position.y > rect->y + rect->height)
        return false;
    dragging_ = true;
    // The press itself already moves the value to the pointer, before any drag.
    MoveTo(position);
    return true;
}

void Slider::PointerMove(engine::Vec2 position) {
    if (!dragging_) return;
    // A slider switched off during a drag drops it here, so switching it on again does not resume
    // it.
    if (!interactable || !isActiveAndEnabled()) {
        dragging_ = false;
        return;
    }
    MoveTo(position);
}

void Slider::MoveTo(engine::Vec2 position) {
    const auto rect = RectTransform::CanvasRectOf(gameObject());
    if (!rect || rect->width <= 0.0f) return;
    // On a rect from x = -100 with width 200, a pointer at 50 gives 0.75; one dragged past either
    // end stays at that end.
    const float fraction = std::clamp((position.x - rect->x) / rect->width, 0.0f, 1.0f);
    SetValue(minValue + fraction * (maxValue - minValue));
}

}  // namespace ui
