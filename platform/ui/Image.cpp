#include "platform/ui/Image.h"

#include "platform/ui/PictureSet.h"

namespace ui {

// A scene names its picture ("ui/panel") and the installed picture cache loads it; code may set a
// sprite of its own (a downloaded icon).
const engine::ComponentType& Image::StaticType() {
    static const auto type = engine::TypeBuilder<Image>("Image")
                                 .Field("sprite", &Image::sprite)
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
