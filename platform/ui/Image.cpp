#include "platform/ui/Image.h"

namespace ui {

// Sprites come from code (downloaded or decoded pictures), so a scene only places the image.
const engine::ComponentType& Image::StaticType() {
    static const auto type = engine::TypeBuilder<Image>("Image").Build();
    return type;
}

}  // namespace ui
