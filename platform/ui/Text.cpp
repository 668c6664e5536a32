/*
 * Connects the authored text fields to font lookup and line layout. Layout takes the object's
 * canvas rect, picks the font by style and size, and passes both on with the text; nothing is
 * cached here, so each call reflects the current fields.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace ui {

const engine::ComponentType& Text::StaticType() {
    static const auto type = engine::TypeBuilder<Text>("Text")
                                 .Field("text", &Text::text)
                                 .Field("fontSize", &Text::fontSize)
                                 .Field("color", &Text::color)
                                 .Field("alignment", &Text::alignment)
                                 .Field("fontStyle", &Text::fontStyle)
                                 .Build();
    return type;
}

std::shared_ptr<const Font> Text::font() const {
    // A style value other than Bold is treated as Normal.
    return Font::OfStyle(fontStyle == FontStyle::Bold ? FontStyle::Bold : FontStyle::Normal, fontSize);
}

std::optional<TextLayout> Text::Layout() const {
    const auto rect = RectTransform::CanvasRectOf(gameObject());
    if (!rect) return std::nullopt;
    // An authored alignment past the nine is read as the nearest one rather than dropped.
    const auto anchor = static_cast<TextAnchor>(std::clamp(static_cast<int>(alignment), 0, 8));
    // The pointer returned by font() lives until the whole call ends, so the reference stays valid
    // during layout.
    return TextLayout::Of(*font(), text, rect->width, rect->height, anchor);
}

}  // namespace ui
