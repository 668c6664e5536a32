/*
 * Keeps a picture's size, bytes and format in step: a constructor or a successful decode sets them
 * together, and a release drops the bytes alone.
 */
#include "platform/ui/Texture2D.h"

#include <utility>
#include <variant>

#include "platform/services/ImageDecoder.h"

namespace ui {

// The cast comes first so the product is taken in size_t: in 32 bits, 32768 x 32768 x 4 would wrap
// to 0.
Texture2D::Texture2D(uint32_t width, uint32_t height)
    : width_(width), height_(height), pixels_(size_t{width} * height * 4, 255) {}

Texture2D::Texture2D(uint32_t width, uint32_t height, std::vector<uint8_t> pixels, Format format)
    : width_(width), height_(height), pixels_(std::move(pixels)), format_(format) {}

bool Texture2D::LoadImage(std::string_view bytes, std::string* error, const services::ImageLimits& limits) {
    auto decoded = services::DecodeImage(bytes, limits);
    if (auto* reason = std::get_if<std::string>(&decoded)) {
        if (error) *error = std::move(*reason);
        return false;
    }
    auto& image = std::get<services::DecodedImage>(decoded);
    width_ = image.width;
    height_ = image.height;
    pixels_ = std::move(image.rgba);
    format_ = Format::Rgba;
    return true;
}

void Texture2D::ReleasePixels() const {
    if (!releaseAfterUpload) return;
    pixels_.clear();
    // Clearing alone keeps the vector's capacity, so the memory is asked back separately.
    pixels_.shrink_to_fit();
}

}  // namespace ui
