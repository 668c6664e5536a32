#include "platform/ui/RectPlacement.h"

namespace ui {

RectPlacement RectPlacement::Of(const RectTransform& rect, engine::Vec2 parentSize) {
    // The rect's pivot is its centre, so its anchored position counts from the middle of the
    // anchors' span.
    const engine::Vec2 anchorCentre = (rect.anchorMin + rect.anchorMax) * 0.5f;
    return {(anchorCentre - engine::Vec2(0.5f)) * parentSize + rect.anchoredPosition,
            (rect.anchorMax - rect.anchorMin) * parentSize + rect.sizeDelta};
}

}  // namespace ui
