#include "platform/desktop/TextureCache.h"

#include <GL/gl.h>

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
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(texture.width()),
                 static_cast<GLsizei>(texture.height()), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels().data());
    return name;
}

void Free(uint32_t name) {
    const GLuint glName = name;
    glDeleteTextures(1, &glName);
}

}  // namespace

TextureCache::~TextureCache() {
    for (const auto& [address, entry] : entries_)
        Free(entry.name);
}

uint32_t TextureCache::Get(const std::shared_ptr<const ui::Texture2D>& texture) {
    auto found = entries_.find(texture.get());
    if (found != entries_.end() && found->second.texture.lock() == texture) return found->second.name;
    if (found != entries_.end()) {
        Free(found->second.name);
        entries_.erase(found);
    }
    const uint32_t name = Upload(*texture);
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
