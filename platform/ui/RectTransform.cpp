#include "platform/ui/RectTransform.h"

#include <cmath>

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

namespace {

// Where an object's rect lands on the canvas: its parents' placements first, from the root (or
// the world-space canvas `world`) down, by recursion rather than a list of the chain, so that
// laying out a control allocates nothing.
struct CanvasPlacement {
    engine::Vec2 position{0.0f};
    engine::Vec2 scale{1.0f};
    engine::Vec2 size{RectTransform::kCanvasWidth, RectTransform::kCanvasHeight};
};

void PlaceFromRoot(const engine::Transform& transform, const engine::Transform* world,
                   CanvasPlacement& placement) {
    if (&transform == world) {
        // A world-space canvas is its own size about its centre, whatever stands above it.
        const auto* rect = transform.gameObject().GetComponent<RectTransform>();
        placement.size = rect != nullptr ? rect->sizeDelta : engine::Vec2(0.0f);
        return;
    }
    if (const engine::Transform* parent = transform.parent()) PlaceFromRoot(*parent, world, placement);
    if (const auto* rect = transform.gameObject().GetComponent<RectTransform>()) {
        const RectPlacement placed = RectPlacement::Of(*rect, placement.size);
        placement.position += placement.scale * placed.centre;
        placement.size = placed.size;
    }
    placement.scale *= engine::Vec2(transform.localScale.x, transform.localScale.y);
}

}  // namespace

std::optional<Rect> RectTransform::CanvasRectOf(const engine::GameObject& object) {
    if (object.GetComponent<RectTransform>() == nullptr) return std::nullopt;
    const Canvas* canvas = Canvas::Of(object);
    const engine::Transform* world = canvas != nullptr && canvas->inWorld() ? &canvas->transform() : nullptr;
    CanvasPlacement placement;
    PlaceFromRoot(object.transform(), world, placement);
    const engine::Vec2 size =
        placement.size * engine::Vec2(std::abs(placement.scale.x), std::abs(placement.scale.y));
    return Rect{placement.position.x - size.x * 0.5f, placement.position.y - size.y * 0.5f, size.x, size.y};
}

}  // namespace ui
