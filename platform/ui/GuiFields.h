#pragma once
// Immediate-mode GUI values authored in scenes: a pixel rectangle as {"x", "y", "width",
// "height"}, and a style as {"fontSize", "alignment" (0..8, upper left to lower right),
// "textColor" [r, g, b, a]}.
#include <optional>
#include <string>

#include "platform/engine/FieldValue.h"
#include "platform/ui/GUIStyle.h"
#include "platform/ui/Sprite.h"

namespace engine {

template <>
struct FieldTraits<ui::Rect> {
    static constexpr std::string_view kKind = "rectangle";
    static std::optional<std::string> Read(const FieldSource& s, ui::Rect& out);
    static std::string Describe(const ui::Rect& value);
};

template <>
struct FieldTraits<gui::GUIStyle> {
    static constexpr std::string_view kKind = "GUI style";
    static std::optional<std::string> Read(const FieldSource& s, gui::GUIStyle& out);
};

}  // namespace engine
