#pragma once
// A UI text: laid out inside its RectTransform's rect by TextLayout with the game's font of its
// style and size, drawn in its colour.
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

namespace ui {

class Text : public engine::Component {
    POUNCE_COMPONENT(Text)

  public:
    std::string text;
    int fontSize = 14;
    engine::Vec4 color{0.196f, 0.196f, 0.196f, 1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;

    std::shared_ptr<const Font> font() const;
    // The lines in the object's canvas rect (see TextLayout); nothing without a RectTransform.
    std::optional<TextLayout> Layout() const;
};

}  // namespace ui
