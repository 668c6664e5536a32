#include "platform/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectPlacement.h"

namespace ui {

const engine::ComponentType& RectTransform::StaticType() {
    static const auto type = engine::TypeBuilder<RectTransform>("RectTransform")
                                 .Field("anchoredPosition", &RectTransform::anchoredPosition)
                                 .Field("sizeDelta", &RectTransform::sizeDelta)
                                 .Field("anchorMin", &RectTransform::anchorMin)
                                 .Field("anchorMax", &RectTransform::anchorMax)
                                 .Build();
    return type;
}

std::optional<Rect> RectTransform::CanvasRectOf(const engine::GameObject& object) {
    const auto* own = object.GetComponent<RectTransform>();
    if (own == nullptr) return std::nullopt;
    const Canvas* canvas = Canvas::Of(object);
    const engine::Transform* world = canvas != nullptr && canvas->inWorld() ? &canvas->transform() : nullptr;
    std::vector<const engine::Transform*> chain;
    for (const engine::Transform* t = &object.transform(); t != nullptr && t != world; t = t->parent())
        chain.push_back(t);
    engine::Vec2 position{0.0f};
    engine::Vec2 scale{1.0f};
    engine::Vec2 size{kCanvasWidth, kCanvasHeight};
    if (world != nullptr) {
        const auto* rect = world->gameObject().GetComponent<RectTransform>();
        size = rect != nullptr ? rect->sizeDelta : engine::Vec2(0.0f);
        if (world == &object.transform()) return Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (const auto* rect = (*it)->gameObject().GetComponent<RectTransform>()) {
            const RectPlacement placed = RectPlacement::Of(*rect, size);
            position += scale * placed.centre;
            size = placed.size;
        }
        scale *= engine::Vec2((*it)->localScale.x, (*it)->localScale.y);
    }
    size *= engine::Vec2(std::abs(scale.x), std::abs(scale.y));
    return Rect{position.x - size.x * 0.5f, position.y - size.y * 0.5f, size.x, size.y};
}

}  // namespace ui
