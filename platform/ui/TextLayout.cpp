/*
 * Breaks a text into rows that fit a width and positions them in a rect. The text is first split
 * at line breaks, each paragraph is wrapped between words or, failing that, between characters,
 * and the finished rows are then aligned as one block. Wrapping and alignment both measure through
 * WidthOf, which decodes UTF-8 and adds up the font's advances and kerning, so they agree on how
 * wide a row is.
 */
#include "platform/ui/TextLayout.h"

namespace ui {
namespace {

// The byte length of the UTF-8 sequence `lead` starts; 1 for a stray byte.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    // Bytes from 0xF8 up fail the test above and end here as stray bytes of length 1.
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Where each character of `line` starts, with the end as the last entry, so a line can be cut
// between characters and never inside one.
std::vector<size_t> CharacterStarts(std::string_view line) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < line.size();) {
        starts.push_back(i);
        const size_t length = SequenceLength(static_cast<unsigned char>(line[i]));
        // A sequence cut off by the end of the line counts as single bytes, so no start lies past
        // the end.
        i = (i + length <= line.size()) ? i + length : i + 1;
    }
    starts.push_back(line.size());
    return starts;
}

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Greedy wrapping of one paragraph (no line breaks in it).
void Wrap(const Font& font, std::string_view paragraph, float width, std::vector<std::string>& out) {
    while (true) {
        // Trailing spaces are left out of the measure, so they alone never force another row.
        if (TextLayout::WidthOf(font, TrimEnd(paragraph)) <= width) {
            out.emplace_back(TrimEnd(paragraph));
            return;
        }
        // The longest run of whole words that fits; failing that, as many characters as fit (one
        // at least, so the text always moves on).
        size_t cut = std::string_view::npos;
        for (size_t space = paragraph.find(' '); space != std::string_view::npos;
             space = paragraph.find(' ', space + 1)) {
            // If seven characters fit, "one two three" passes at "one" and at "one two", giving a
            // cut at 7; "three" starts the next row.
            if (TextLayout::WidthOf(font, TrimEnd(paragraph.substr(0, space))) > width) break;
            cut = space;
        }
        size_t next = 0;
        // A cut with only spaces before it would give a blank row, so it goes to the character
        // branch instead.
        if (cut != std::string_view::npos && !TrimEnd(paragraph.substr(0, cut)).empty()) {
            out.emplace_back(TrimEnd(paragraph.substr(0, cut)));
            next = cut;
            while (next < paragraph.size() && paragraph[next] == ' ')
                ++next;
        } else {
            const std::vector<size_t> starts = CharacterStarts(paragraph);
            // The paragraph is not empty here, so starts holds at least 0 and the end, and index 1
            // exists.
            size_t fit = starts[1];
            for (size_t i = 2; i < starts.size(); ++i) {
                if (TextLayout::WidthOf(font, paragraph.substr(0, starts[i])) > width) break;
                fit = starts[i];
            }
            out.emplace_back(paragraph.substr(0, fit));
            next = fit;
            while (next < paragraph.size() && paragraph[next] == ' ')
                ++next;
        }
        // Both branches set next to at least 1, so the loop ends even when the width is zero.
        paragraph.remove_prefix(next);
        if (paragraph.empty()) return;
    }
}

}  // namespace

// Malformed input does not fail: a byte that starts no complete, well-formed sequence becomes a
// character of its own value, and decoding resumes at the next byte.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = SequenceLength(lead);
        bool valid = length > 1 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and
        // 4. The bytes C3 A9 give 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t value = lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
            value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(value);
        i += length;
    }
    return out;
}

float TextLayout::WidthOf(const Font& font, std::string_view line) {
    float width = 0.0f;
    char32_t previous = 0;
    for (const char32_t c : DecodeUtf8(line)) {
        // Kerning belongs to a pair, so the first character adds none; 0 marks that there is no
        // previous one.
        if (previous != 0) width += font.Kerning(previous, c);
        width += font.Advance(c);
        previous = c;
    }
    return width;
}

TextLayout TextLayout::Of(const Font& font, std::string_view text, float width, float height,
                          TextAnchor alignment) {
    std::vector<std::string> rows;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        // A blank line keeps its row, and an empty text gives one empty row.
        if (paragraph.empty())
            rows.emplace_back();
        else
            Wrap(font, paragraph, width, rows);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The anchors are numbered row by row, three to a row: 5 is column 2, row 1, so right-aligned
    // and vertically centred.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const float block = font.lineHeight() * static_cast<float>(rows.size());
    // A block taller than the rect overflows by its alignment: with height 20 and block 30, top is
    // -5 when centred and -10 at the bottom.
    const float top = row == 0 ? 0.0f : row == 1 ? (height - block) * 0.5f : height - block;
    TextLayout layout;
    layout.lines.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        TextLine line;
        // Measured before the row's string is moved into the line below.
        line.width = WidthOf(font, rows[i]);
        line.x = column == 0 ? 0.0f : column == 1 ? (width - line.width) * 0.5f : width - line.width;
        line.baseline = top + font.lineHeight() * static_cast<float>(i) + font.ascent();
        line.text = std::move(rows[i]);
        layout.lines.push_back(std::move(line));
    }
    return layout;
}

}  // namespace ui
