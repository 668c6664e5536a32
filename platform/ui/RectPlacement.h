#pragma once
// Where a RectTransform sits inside its parent's rect, in the parent's units: the layout rule of
// the UI, apart from any drawing. A panel resized at run time (the cross-promotion icon's, sized
// per screen) carries its stretched children with it and keeps the others at its corners.
#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"

namespace ui {

struct RectPlacement {
    engine::Vec2 centre{0.0f};  // from the parent's centre, y up
    engine::Vec2 size{0.0f};

    static RectPlacement Of(const RectTransform& rect, engine::Vec2 parentSize);
};

}  // namespace ui
