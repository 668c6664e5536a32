#pragma once
// A region of a texture as a UI image shows it, with its pivot (0..1 in each direction).
#include <memory>

#include "platform/engine/Math.h"
#include "platform/ui/Texture2D.h"

namespace ui {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const Rect&) const = default;
};

class Sprite {
  public:
    static std::shared_ptr<const Sprite> Create(std::shared_ptr<const Texture2D> texture, Rect rect,
                                                engine::Vec2 pivot);
    const std::shared_ptr<const Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    engine::Vec2 pivot() const { return pivot_; }

    Sprite(std::shared_ptr<const Texture2D> texture, Rect rect, engine::Vec2 pivot)
        : texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}

  private:
    std::shared_ptr<const Texture2D> texture_;
    Rect rect_;
    engine::Vec2 pivot_;
};

}  // namespace ui
