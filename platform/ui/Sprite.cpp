/*
 * Builds sprites as shared, immutable objects that share ownership of the texture they show.
 */
#include "platform/ui/Sprite.h"

namespace ui {

std::shared_ptr<const Sprite> Sprite::Create(std::shared_ptr<const Texture2D> texture, Rect rect,
                                             engine::Vec2 pivot) {
    return std::make_shared<const Sprite>(std::move(texture), rect, pivot);
}

}  // namespace ui
