/*
 * Get looks for a live entry and otherwise runs Upload, which picks a one-channel or four-channel
 * format by WhiteWithAlpha. Entries hold pictures weakly, so the cache keeps none alive;
 * DropUnused and the destructor free the GL names. All but WhiteWithAlpha need the GL context
 * current.
 */
#include "platform/desktop/TextureCache.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <vector>

namespace desktop {
namespace {

uint32_t Upload(const ui::Texture2D& texture) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are packed without padding. At GL's default alignment of 4, a one-byte-a-pixel row 3
    // wide would be read as 4 bytes, skewing the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const auto width = static_cast<GLsizei>(texture.width());
    const auto height = static_cast<GLsizei>(texture.height());
    if (!TextureCache::WhiteWithAlpha(texture)) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.pixels().data());
        return name;
    }
    const std::vector<uint8_t>& pixels = texture.pixels();
    // Stays empty for WhiteAlpha, whose pixels are uploaded as they are.
    std::vector<uint8_t> alpha;
    if (texture.format() == ui::Texture2D::Format::Rgba) {
        alpha.resize(pixels.size() / 4);
        for (std::size_t i = 0; i < alpha.size(); ++i)
            alpha[i] = pixels[i * 4 + 3];
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 alpha.empty() ? pixels.data() : alpha.data());
    // Shaders read (1, 1, 1, red), so the single stored channel arrives as alpha.
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    return name;
}

void Free(uint32_t name) {
    const GLuint glName = name;
    glDeleteTextures(1, &glName);
}

}  // namespace

bool TextureCache::WhiteWithAlpha(const ui::Texture2D& texture) {
    const std::vector<uint8_t>& pixels = texture.pixels();
    // Without this, the loop below would pass an empty picture as white.
    if (pixels.empty()) return false;
    if (texture.format() == ui::Texture2D::Format::WhiteAlpha) return true;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        if (pixels[i] != 255 || pixels[i + 1] != 255 || pixels[i + 2] != 255) return false;
    }
    return true;
}

TextureCache::~TextureCache() {
    for (const auto& [address, entry] : entries_)
        Free(entry.name);
}

uint32_t TextureCache::Get(const std::shared_ptr<const ui::Texture2D>& texture) {
    auto found = entries_.find(texture.get());
    // An expired entry locks to null, which never equals the live picture asked for.
    if (found != entries_.end() && found->second.texture.lock() == texture) return found->second.name;
    if (found != entries_.end()) {
        Free(found->second.name);
        // emplace keeps an existing key, so the stale entry must go first.
        entries_.erase(found);
    }
    const uint32_t name = Upload(*texture);
    // Only after Upload, which reads the pixels.
    texture->ReleasePixels();
    entries_.emplace(texture.get(), Entry{texture, name});
    return name;
}

void TextureCache::DropUnused() {
    std::erase_if(entries_, [](const auto& item) {
        if (!item.second.texture.expired()) return false;
        Free(item.second.name);
        return true;
    });
}

}  // namespace desktop
