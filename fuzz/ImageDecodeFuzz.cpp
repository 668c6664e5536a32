// Downloaded pictures (the promoted apps' icons and full-screen pictures), through the decoder
// with its default limits and through the texture that the cross promotion loads them into.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "fuzz/FuzzFixture.h"
#include "platform/services/ImageDecoder.h"
#include "platform/ui/Texture2D.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    const services::ImageLimits limits;
    const auto decoded = services::DecodeImage(bytes);
    if (const auto* image = std::get_if<services::DecodedImage>(&decoded)) {
        Require(image->width > 0 && image->height > 0);
        Require(image->width <= limits.maxWidth && image->height <= limits.maxHeight);
        Require(uint64_t{image->width} * image->height <= limits.maxPixels);
        Require(image->rgba.size() == size_t{image->width} * image->height * 4);
    }

    ui::Texture2D texture(100, 100);
    std::string error;
    if (texture.LoadImage(bytes, &error)) {
        Require(std::holds_alternative<services::DecodedImage>(decoded));
        Require(texture.pixels().size() == size_t{texture.width()} * texture.height() * 4);
    } else {
        // A refused picture leaves the texture as it was and says why.
        Require(std::holds_alternative<std::string>(decoded));
        Require(!error.empty());
        Require(texture.width() == 100 && texture.height() == 100 &&
                texture.pixels().size() == 100 * 100 * 4);
    }
    return 0;
}
