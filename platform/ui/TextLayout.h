#pragma once
// Where the lines of a text go inside a rect: explicit line breaks, then words wrapped to the
// rect's width (a word wider than the rect alone is broken between characters), each line placed
// by the alignment. A pure function of the font's metrics, so a headless run lays text out exactly
// as the window draws it. Positions are from the rect's top left corner, y down.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"

namespace ui {

enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextLine {
    std::string text;
    float x = 0.0f;         // the pen's start
    float baseline = 0.0f;  // down from the rect's top
    float width = 0.0f;
};

struct TextLayout {
    std::vector<TextLine> lines;

    static TextLayout Of(const Font& font, std::string_view text, float width, float height,
                         TextAnchor alignment);
    // The width of one line of text as laid out: advances and kerning.
    static float WidthOf(const Font& font, std::string_view line);
};

// The codepoints of UTF-8 text; a byte that starts no valid sequence stands for itself.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace ui
