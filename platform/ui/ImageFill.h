#pragma once
// The part of an image a fill amount shows, in fractions of the image's rect (0,0 its bottom
// left, y up), apart from any drawing so the window and the tests agree on it.
//   Horizontal: origin 0 fills from the left, 1 from the right.
//   Vertical: origin 0 fills from the bottom, 1 from the top.
//   Radial360: a fan about the centre starting at the origin (0 bottom, 1 right, 2 top, 3 left),
//   sweeping clockwise or not.
#include "platform/ui/Sprite.h"

namespace ui {

enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial360 = 2 };

struct ImageFill {
    FillMethod method = FillMethod::Horizontal;
    Rect part{0.0f, 0.0f, 1.0f, 1.0f};  // for Horizontal and Vertical
    // For Radial360, in radians counterclockwise from the +x axis: the fan runs from startAngle
    // to endAngle (below it when clockwise).
    float startAngle = 0.0f;
    float endAngle = 0.0f;

    static ImageFill Of(FillMethod method, int origin, float amount, bool clockwise);
    // Rect `part` in the units of `rect`.
    static Rect Within(const Rect& rect, const Rect& part);
};

}  // namespace ui
