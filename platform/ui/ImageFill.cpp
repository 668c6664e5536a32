/*
 * Turns a fill method, origin and amount into either a part in fractions or a pair of fan angles,
 * and scales such a part to a real rect.
 */
#include "platform/ui/ImageFill.h"

#include <algorithm>
#include <numbers>

namespace ui {

ImageFill ImageFill::Of(FillMethod method, int origin, float amount, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    ImageFill fill;
    fill.method = method;
    switch (method) {
        case FillMethod::Vertical:
            fill.part =
                origin == 1 ? Rect{0.0f, 1.0f - amount, 1.0f, amount} : Rect{0.0f, 0.0f, 1.0f, amount};
            break;
        case FillMethod::Radial360: {
            constexpr float kPi = std::numbers::pi_v<float>;
            const float starts[] = {-kPi * 0.5f, 0.0f, kPi * 0.5f, kPi};
            // An origin outside 0 to 3 takes the nearest one, which keeps the index inside the
            // table.
            fill.startAngle = starts[std::clamp(origin, 0, 3)];
            // Clockwise from the top (origin 2), an amount of 0.25 runs from pi/2 down to 0, the
            // right side.
            fill.endAngle = fill.startAngle + (clockwise ? -1.0f : 1.0f) * amount * 2.0f * kPi;
            break;
        }
        case FillMethod::Horizontal:
        default:
            // An unknown method is stored as Horizontal too, so method and part agree.
            fill.method = FillMethod::Horizontal;
            fill.part =
                origin == 1 ? Rect{1.0f - amount, 0.0f, amount, 1.0f} : Rect{0.0f, 0.0f, amount, 1.0f};
            break;
    }
    return fill;
}

Rect ImageFill::Within(const Rect& rect, const Rect& part) {
    return {rect.x + part.x * rect.width, rect.y + part.y * rect.height, part.width * rect.width,
            part.height * rect.height};
}

}  // namespace ui
