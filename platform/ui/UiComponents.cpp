/*
 * Hands the registry the static type of the UI component classes, one Add call per class. A new UI
 * component needs its own line here, or this call leaves it unknown to the registry.
 */
#include "platform/ui/UiComponents.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DelayedCalls.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageFade.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ui {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Add(RectTransform::StaticType());
    registry.Add(Image::StaticType());
    registry.Add(ImageFade::StaticType());
    registry.Add(Button::StaticType());
    registry.Add(Text::StaticType());
    registry.Add(Slider::StaticType());
    registry.Add(Canvas::StaticType());
    registry.Add(DelayedCalls::StaticType());
}

}  // namespace ui
