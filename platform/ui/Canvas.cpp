/*
 * Finds the canvas an object belongs to by walking up its parents, and sorts canvases for drawing.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace ui {

const engine::ComponentType& Canvas::StaticType() {
    static const auto type = engine::TypeBuilder<Canvas>("Canvas")
                                 .Field("renderMode", &Canvas::renderMode)
                                 .Field("sortingOrder", &Canvas::sortingOrder)
                                 .Build();
    return type;
}

const Canvas* Canvas::Of(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const auto* canvas = t->gameObject().GetComponent<Canvas>();
        // A disabled canvas does not end the search; the walk goes on to the parent.
        if (canvas != nullptr && canvas->enabled()) return canvas;
    }
    return nullptr;
}

std::vector<const Canvas*> Canvas::DrawOrder(std::vector<const Canvas*> canvases) {
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        // The mode outranks the order: a camera canvas of order 10 still comes before an overlay
        // of order 0.
        if (a->behindScene() != b->behindScene()) return a->behindScene();
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

}  // namespace ui
