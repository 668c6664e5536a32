// Line breaking and placement of UI text, on fixed-width metrics where the numbers must be exact
// and on the shipped faces where the font must really be read; the glyph atlas the window draws
// text from.
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/Services.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"

namespace {

class TextLayoutTest : public testing::Test {
  protected:
    TextLayoutTest() : serviceSet{.log = &logSink}, scopedServices(serviceSet) {
        // OfStyle takes a style and a size but no path, so the folder must be set before a shipped
        // face is asked for.
        ui::Font::UseFolder(std::string(POUNCE_CONTENT_DIR) + "/fonts");
    }

    // Size 10 on the stand-in metrics: every glyph 6 wide, ascent 8, descent 2, lines 10 apart.
    std::shared_ptr<const ui::Font> Fixed() { return ui::Font::Load("/nonexistent/font.ttf", 10); }

    // Keeps only the text of each line, so the breaking cases need not state positions.
    static std::vector<std::string> Texts(const ui::TextLayout& layout) {
        std::vector<std::string> out;
        for (const auto& line : layout.lines)
            out.push_back(line.text);
        return out;
    }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
};

TEST_F(TextLayoutTest, MissingFontIsReportedAndStandsInAsFixedWidth) {
    const auto font = Fixed();
    // A missing file still yields a usable font, not a null pointer; fallback() is how a caller
    // tells.
    ASSERT_TRUE(font->fallback());
    EXPECT_FLOAT_EQ(font->Advance('i'), 6.0f);
    EXPECT_FLOAT_EQ(font->Advance('W'), 6.0f);
    EXPECT_FLOAT_EQ(font->lineHeight(), 10.0f);
    const auto errors = logSink.Texts(services::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Only the path is checked, so the rest of the message can change freely.
    EXPECT_NE(errors[0].find("/nonexistent/font.ttf"), std::string::npos);
}

TEST_F(TextLayoutTest, BreaksLines) {
    struct Case {
        const char* name;
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // At 6 a glyph, a width of 30 holds five characters, 24 four and 12 two. "ab cd" is exactly 30
    // wide, so a line that just fits is not broken. At a width of 1 each line still takes one
    // character, since otherwise breaking would never get through the text. In the multi-byte case
    // each character is two bytes but one glyph, so two of them fill 12.
    const Case cases[] = {
        {"fits on one line", "ab cd", 30.0f, {"ab cd"}},
        {"wraps at the last space that fits", "ab cd ef", 30.0f, {"ab cd", "ef"}},
        {"spaces at a break are dropped", "ab    cd", 12.0f, {"ab", "cd"}},
        {"a word wider than the rect breaks between characters", "abcdefg", 24.0f, {"abcd", "efg"}},
        {"explicit breaks, an empty line kept", "ab\n\ncd", 100.0f, {"ab", "", "cd"}},
        {"carriage returns before breaks are dropped", "ab\r\ncd", 100.0f, {"ab", "cd"}},
        {"explicit breaks and wrapping together", "ab cd\nef", 12.0f, {"ab", "cd", "ef"}},
        {"a rect too narrow for one glyph still moves on", "abc", 1.0f, {"a", "b", "c"}},
        {"a multi-byte character is never split",
         "\xc3\xa9\xc3\xa9\xc3\xa9",
         12.0f,
         {"\xc3\xa9\xc3\xa9", "\xc3\xa9"}},
        {"empty text is one empty line", "", 50.0f, {""}},
    };
    const auto font = Fixed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Texts(ui::TextLayout::Of(*font, c.text, c.width, 100.0f, ui::TextAnchor::UpperLeft)),
                  c.lines);
    }
}

TEST_F(TextLayoutTest, PlacesLinesByEachAlignment) {
    // Two lines, 12 and 6 wide, in a 40 x 50 rect: the block is 20 high.
    struct Case {
        ui::TextAnchor anchor;
        float firstX, secondX, firstBaseline;
    };
    // Across, the spare width is halved or taken whole: (40 - 12) / 2 = 14 and (40 - 6) / 2 = 17
    // when centred, 28 and 34 at the right. Down, the first baseline is the top of the block plus
    // the ascent of 8: 0 + 8, (50 - 20) / 2 + 8 = 23 and 50 - 20 + 8 = 38.
    const Case cases[] = {
        {ui::TextAnchor::UpperLeft, 0.0f, 0.0f, 8.0f},
        {ui::TextAnchor::UpperCenter, 14.0f, 17.0f, 8.0f},
        {ui::TextAnchor::UpperRight, 28.0f, 34.0f, 8.0f},
        {ui::TextAnchor::MiddleLeft, 0.0f, 0.0f, 23.0f},
        {ui::TextAnchor::MiddleCenter, 14.0f, 17.0f, 23.0f},
        {ui::TextAnchor::MiddleRight, 28.0f, 34.0f, 23.0f},
        {ui::TextAnchor::LowerLeft, 0.0f, 0.0f, 38.0f},
        {ui::TextAnchor::LowerCenter, 14.0f, 17.0f, 38.0f},
        {ui::TextAnchor::LowerRight, 28.0f, 34.0f, 38.0f},
    };
    const auto font = Fixed();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        // The two lines differ in width to show that each is aligned by itself and not as one
        // block.
        const auto layout = ui::TextLayout::Of(*font, "ab\nc", 40.0f, 50.0f, c.anchor);
        ASSERT_EQ(layout.lines.size(), 2u);
        EXPECT_FLOAT_EQ(layout.lines[0].width, 12.0f);
        EXPECT_FLOAT_EQ(layout.lines[0].x, c.firstX);
        EXPECT_FLOAT_EQ(layout.lines[1].x, c.secondX);
        EXPECT_FLOAT_EQ(layout.lines[0].baseline, c.firstBaseline);
        EXPECT_FLOAT_EQ(layout.lines[1].baseline, c.firstBaseline + 10.0f);
    }
}

TEST_F(TextLayoutTest, ShippedFacesHaveProportionalMetricsSharedPerSize) {
    const auto regular = ui::Font::OfStyle(ui::FontStyle::Normal, 24);
    const auto bold = ui::Font::OfStyle(ui::FontStyle::Bold, 24);
    ASSERT_FALSE(regular->fallback());
    ASSERT_FALSE(bold->fallback());
    EXPECT_TRUE(logSink.Texts(services::LogLevel::Error).empty());
    // This compares pointers: the same style and size give the same Font object, while another
    // size gives another.
    EXPECT_EQ(ui::Font::OfStyle(ui::FontStyle::Normal, 24), regular);
    EXPECT_NE(ui::Font::OfStyle(ui::FontStyle::Normal, 12), regular);
    EXPECT_GT(regular->Advance('W'), regular->Advance('i'));
    EXPECT_GT(bold->Advance('a'), regular->Advance('a'));
    EXPECT_GT(regular->lineHeight(), regular->ascent());
    // Negative kerning draws the V closer to the A.
    EXPECT_LT(regular->Kerning('A', 'V'), 0.0f);
    // Wrapping measures with the real advances: a line of i's holds more than one of W's.
    const float width = regular->Advance('W') * 4.0f;
    EXPECT_EQ(ui::TextLayout::Of(*regular, "WWWWWW", width, 100.0f, ui::TextAnchor::UpperLeft).lines.size(),
              2u);
    // With equal advances six i's would need two lines, just as the W's do.
    EXPECT_EQ(ui::TextLayout::Of(*regular, "iiiiii", width, 100.0f, ui::TextAnchor::UpperLeft).lines.size(),
              1u);
    const auto glyph = regular->Rasterise('A');
    EXPECT_GT(glyph.width, 0);
    // One coverage value for each pixel with no padding between rows, which the atlas test's
    // indexing relies on.
    EXPECT_EQ(glyph.coverage.size(), static_cast<size_t>(glyph.width * glyph.height));
}

TEST_F(TextLayoutTest, TheGlyphAtlasHoldsEachGlyphsCoverageAsAlphaAlone) {
    const auto font = ui::Font::OfStyle(ui::FontStyle::Normal, 24);
    const auto atlas = ui::GlyphAtlas::Of(font);
    const ui::Texture2D& texture = *atlas->texture();
    EXPECT_EQ(texture.format(), ui::Texture2D::Format::WhiteAlpha);
    // The index used below, (y + row) * width + x + column, is right only with one byte a pixel
    // and no row padding.
    ASSERT_EQ(texture.pixels().size(), std::size_t{texture.width()} * texture.height()) << "a byte a pixel";
    for (const char32_t c : {U'A', U'g', U'\u00e9'}) {
        const ui::Font::Glyph glyph = font->Rasterise(c);
        const ui::GlyphAtlas::Entry* entry = atlas->Find(c);
        ASSERT_NE(entry, nullptr);
        // The sizes must match before the loops run, because the glyph's own width and height
        // decide which atlas pixels are read.
        ASSERT_EQ(entry->pixels.width, static_cast<float>(glyph.width));
        ASSERT_EQ(entry->pixels.height, static_cast<float>(glyph.height));
        // The entry holds its place in atlas pixels as floats, and indexing needs whole numbers.
        const auto x = static_cast<std::size_t>(entry->pixels.x);
        const auto y = static_cast<std::size_t>(entry->pixels.y);
        for (int row = 0; row < glyph.height; ++row)
            for (int column = 0; column < glyph.width; ++column)
                ASSERT_EQ(texture.pixels()[(y + row) * texture.width() + x + column],
                          glyph.coverage[static_cast<std::size_t>(row * glyph.width + column)]);
    }
    // Code that draws text has to expect null here and still move on by the advance.
    EXPECT_EQ(atlas->Find(U' '), nullptr) << "a space has no picture";
}

}  // namespace
