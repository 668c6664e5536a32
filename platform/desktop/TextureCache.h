#pragma once
// GL textures of the UI's pictures, each uploaded once, looked up by the picture's address. A
// picture that is white throughout with only its alpha varying (a font's glyphs, white icons) is
// kept by the driver as its alpha alone, one byte a pixel instead of four, and samples as before.
// A picture marked releaseAfterUpload lets go of its own pixels once uploaded.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/ui/Texture2D.h"

namespace desktop {

class TextureCache {
  public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL texture name of `texture`, uploaded on first use.
    uint32_t Get(const std::shared_ptr<const ui::Texture2D>& texture);
    // Frees the GL textures of pictures nobody holds any more.
    void DropUnused();
    // Whether every pixel of `texture` is white, so its alpha says all of it.
    static bool WhiteWithAlpha(const ui::Texture2D& texture);

  private:
    struct Entry {
        // The address alone could be a new picture at a freed one's place.
        std::weak_ptr<const ui::Texture2D> texture;
        uint32_t name = 0;
    };
    std::unordered_map<const ui::Texture2D*, Entry> entries_;
};

}  // namespace desktop
