#include "platform/ui/UiComponents.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace ui {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Add(RectTransform::StaticType());
    registry.Add(Image::StaticType());
    registry.Add(Button::StaticType());
}

}  // namespace ui
