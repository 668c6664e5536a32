#include "platform/ui/RectTransform.h"

#include <cmath>
#include <vector>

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
    std::vector<const engine::Transform*> chain;
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent())
        chain.push_back(t);
    engine::Vec2 position{0.0f};
    engine::Vec2 scale{1.0f};
    engine::Vec2 size{kCanvasWidth, kCanvasHeight};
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
