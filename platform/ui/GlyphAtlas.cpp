/*
 * Packs a font's glyphs into one texture, in rows from the top left. The constructor first
 * rasterises and places the glyphs, since the height is known only after the last one, then copies
 * their pixels and notes their places. Of keeps one finished atlas for each Font object, and Find
 * looks characters up in it.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace ui {
namespace {

constexpr int kAtlasWidth = 512;
constexpr int kGap = 1;  // keeps neighbours out of a glyph's filtered edge

// Leaves out the space, the control characters and the no-break space, which have nothing to draw.
bool Printable(char32_t c) {
    return (c >= 0x21 && c < 0x7F) || (c >= 0xA1 && c <= 0xFF);
}

}  // namespace

GlyphAtlas::GlyphAtlas(const Font& font) {
    struct Placed {
        char32_t codepoint;
        Font::Glyph glyph;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    for (char32_t c = 0x21; c <= 0xFF; ++c) {
        if (!Printable(c)) continue;
        Font::Glyph glyph = font.Rasterise(c);
        if (glyph.width <= 0 || glyph.height <= 0) continue;
        // At x = 500 a glyph 11 wide just fits, as 500 + 11 + 1 = 512; one 12 wide starts a new
        // row below the tallest glyph of this one.
        if (x + glyph.width + kGap > kAtlasWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        // The glyph is moved away here, so its size is read from placed.back() afterwards.
        placed.push_back({c, std::move(glyph), x, y});
        x += placed.back().glyph.width + kGap;
        rowHeight = std::max(rowHeight, placed.back().glyph.height);
    }
    // A fallback font places no glyphs and still gets a texture, of height 1 + 0 + 1 = 2.
    const int height = std::max(1, y + rowHeight + kGap);
    std::vector<uint8_t> alpha(static_cast<size_t>(kAtlasWidth) * height, 0);
    for (const Placed& p : placed) {
        for (int row = 0; row < p.glyph.height; ++row)
            std::copy_n(&p.glyph.coverage[static_cast<size_t>(row) * p.glyph.width], p.glyph.width,
                        &alpha[static_cast<size_t>(p.y + row) * kAtlasWidth + p.x]);
        entries_[p.codepoint] = {Rect{static_cast<float>(p.x), static_cast<float>(p.y),
                                      static_cast<float>(p.glyph.width), static_cast<float>(p.glyph.height)},
                                 static_cast<float>(p.glyph.left), static_cast<float>(p.glyph.top)};
    }
    auto texture = std::make_shared<Texture2D>(kAtlasWidth, static_cast<uint32_t>(height), std::move(alpha),
                                               Texture2D::Format::WhiteAlpha);
    texture->releaseAfterUpload = true;
    texture_ = std::move(texture);
}

// The pointer leads into this atlas and is good only while the atlas lives; null means the
// character has no picture.
const GlyphAtlas::Entry* GlyphAtlas::Find(char32_t codepoint) const {
    const auto found = entries_.find(codepoint);
    return found == entries_.end() ? nullptr : &found->second;
}

std::shared_ptr<const GlyphAtlas> GlyphAtlas::Of(const std::shared_ptr<const Font>& font) {
    static std::mutex mutex;
    // Holding the font keeps it and its atlas for the run: text of a size drawn once is drawn again.
    static std::map<std::shared_ptr<const Font>, std::shared_ptr<const GlyphAtlas>> atlases;
    const std::lock_guard lock(mutex);
    auto& slot = atlases[font];
    // Built under the lock, so two threads asking for the same font do not both build it.
    if (!slot) slot = std::make_shared<const GlyphAtlas>(*font);
    return slot;
}

}  // namespace ui
