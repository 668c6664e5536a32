#pragma once
// A UI image: draws its sprite, tinted by its colour, while the component is enabled and its
// object active. A filled image shows only the part its fill amount covers (see ImageFill).
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/ImageFill.h"
#include "platform/ui/Sprite.h"

namespace ui {

enum class ImageType : int { Simple = 0, Filled = 1 };

class Image : public engine::Component {
    POUNCE_COMPONENT(Image)

  public:
    std::shared_ptr<const Sprite> sprite;
    engine::Vec4 color{1.0f};
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;

    // What of the image's rect shows: all of it for a simple image.
    ImageFill Fill() const;
};

}  // namespace ui
