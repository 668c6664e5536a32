// The UI's layout rule: where a rect sits in its parent's rect by its anchors, anchored position
// and size delta.
#include "platform/ui/RectPlacement.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

TEST(RectPlacementTest, AnchorsPlaceAndStretchWithinTheParent) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta;
        Vec2 parent;
        Vec2 centre, size;
    };
    const Case cases[] = {
        // Centred anchors: the rect keeps its own size and place whatever the parent's size.
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {12, -40}, {320, 96}, {1280, 720}, {12, -40}, {320, 96}},
        {"centred, small parent",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {12, -40},
         {320, 96},
         {10, 10},
         {12, -40},
         {320, 96}},
        // Stretched: the parent's size, grown or shrunk by the size delta.
        {"fills", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {100, 120}, {0, 0}, {100, 120}},
        {"fills less a margin", {0, 0}, {1, 1}, {0, 0}, {-20, -10}, {100, 120}, {0, 0}, {80, 110}},
        {"fills, moved", {0, 0}, {1, 1}, {5, -5}, {0, 0}, {150, 150}, {5, -5}, {150, 150}},
        // Corners: a fixed size at a fixed distance from the corner.
        {"top right", {1, 1}, {1, 1}, {-20, -20}, {40, 40}, {150, 150}, {55, 55}, {40, 40}},
        {"top right, smaller parent", {1, 1}, {1, 1}, {-20, -20}, {40, 40}, {100, 100}, {30, 30}, {40, 40}},
        {"top left", {0, 1}, {0, 1}, {15, -15}, {36, 36}, {120, 120}, {-45, 45}, {36, 36}},
        {"bottom left", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {200, 100}, {-100, -50}, {10, 10}},
        // One axis stretched: a bar along the parent's top.
        {"top bar", {0, 1}, {1, 1}, {0, -25}, {0, 50}, {1280, 720}, {0, 335}, {1280, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::RectTransform rect;
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.anchoredPosition = c.anchoredPosition;
        rect.sizeDelta = c.sizeDelta;
        const ui::RectPlacement placed = ui::RectPlacement::Of(rect, c.parent);
        EXPECT_EQ(placed.centre, c.centre);
        EXPECT_EQ(placed.size, c.size);
    }
}

}  // namespace
