#pragma once
// The glyphs of one font rasterised once into a texture (white, coverage in alpha, kept as the
// alpha alone), with where
// each glyph sits in it, so the window can draw laid-out text as textured quads. It holds the
// printable Latin-1 characters; others draw as nothing (their advance still counts in layout).
#include <memory>
#include <unordered_map>

#include "platform/ui/Font.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture2D.h"

namespace ui {

class GlyphAtlas {
  public:
    struct Entry {
        Rect pixels;  // in the texture, rows from the top
        float left = 0.0f;
        float top = 0.0f;
    };

    // One atlas per font, built on first use.
    static std::shared_ptr<const GlyphAtlas> Of(const std::shared_ptr<const Font>& font);

    const std::shared_ptr<const Texture2D>& texture() const { return texture_; }
    const Entry* Find(char32_t codepoint) const;

    explicit GlyphAtlas(const Font& font);

  private:
    std::shared_ptr<const Texture2D> texture_;
    std::unordered_map<char32_t, Entry> entries_;
};

}  // namespace ui
