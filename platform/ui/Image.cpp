#include "platform/ui/Image.h"

namespace ui {

// Sprites come from code (downloaded or decoded pictures), so a scene places the image and sets
// how it is tinted and filled.
const engine::ComponentType& Image::StaticType() {
    static const auto type = engine::TypeBuilder<Image>("Image")
                                 .Field("color", &Image::color)
                                 .Field("type", &Image::type)
                                 .Field("fillMethod", &Image::fillMethod)
                                 .Field("fillOrigin", &Image::fillOrigin)
                                 .Field("fillAmount", &Image::fillAmount)
                                 .Field("fillClockwise", &Image::fillClockwise)
                                 .Build();
    return type;
}

ImageFill Image::Fill() const {
    if (type != ImageType::Filled) return ImageFill::Of(FillMethod::Horizontal, 0, 1.0f, true);
    return ImageFill::Of(fillMethod, fillOrigin, fillAmount, fillClockwise);
}

}  // namespace ui
