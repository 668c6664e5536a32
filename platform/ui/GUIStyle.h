#pragma once
// How an immediate-mode GUI call draws its text.
#include "platform/engine/Math.h"
#include "platform/ui/TextLayout.h"

namespace gui {

struct GUIStyleState {
    engine::Vec4 textColor{1.0f};
};

struct GUIStyle {
    int fontSize = 14;
    ui::TextAnchor alignment = ui::TextAnchor::UpperLeft;
    GUIStyleState normal;
};

// The styles the calls without one of their own use.
struct GUISkin {
    GUIStyle label;
    GUIStyle button{14, ui::TextAnchor::MiddleCenter, {}};
    GUIStyle box{14, ui::TextAnchor::UpperCenter, {}};
};

}  // namespace gui
