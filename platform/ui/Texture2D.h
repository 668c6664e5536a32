#pragma once
// A picture in memory, rows top to bottom: RGBA, or a white picture kept as its alpha alone, one
// byte a pixel (a font's glyphs).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ImageDecoder.h"

namespace ui {

class Texture2D {
  public:
    enum class Format { Rgba, WhiteAlpha };

    Texture2D(uint32_t width, uint32_t height);  // opaque white
    // Takes `pixels` as they are: width * height of them, four bytes each, or one (the alpha of
    // white) for WhiteAlpha.
    Texture2D(uint32_t width, uint32_t height, std::vector<uint8_t> pixels, Format format = Format::Rgba);
    // What content calls the picture (a footstep names the ground by it); empty unless given.
    std::string name;
    // Whether the window may let go of the pixels once the GL driver holds its own copy: true of
    // pictures that nothing reads but the upload (the UI's shipped pictures, glyph atlases).
    bool releaseAfterUpload = false;

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Frees the pixels of a picture marked releaseAfterUpload; its size and format stay. The one
    // change a shared picture takes, made by the window as it uploads it.
    void ReleasePixels() const;
    Format format() const { return format_; }

    // Replaces the content with a PNG or JPEG picture and takes its size. When the bytes are no
    // picture (or one over the limits) the texture is left as it was, `error` says why, and the
    // result is false. A picture loaded is RGBA.
    bool LoadImage(std::string_view bytes, std::string* error = nullptr,
                   const services::ImageLimits& limits = {});

  private:
    uint32_t width_;
    uint32_t height_;
    mutable std::vector<uint8_t> pixels_;
    Format format_ = Format::Rgba;
};

}  // namespace ui
