#pragma once
// Decoding of downloaded pictures, PNG or JPEG (told apart by their signatures), into RGBA.
// The decoders are libpng and libjpeg-turbo behind hardened error handling: a corrupt, truncated
// or hostile picture is an error outcome, never a crash, and the pixel limits are checked from
// the header before any pixel memory is taken.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services {

struct ImageLimits {
    uint32_t maxWidth = 8192;
    uint32_t maxHeight = 8192;
    uint64_t maxPixels = 16u * 1024u * 1024u;
};

struct DecodedImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

// The picture, or the reason it could not be decoded.
std::variant<DecodedImage, std::string> DecodeImage(std::string_view bytes, const ImageLimits& limits = {});

// Encoders for generated art and test fixtures (RGBA in, file bytes out).
std::string EncodePng(const DecodedImage& image);
std::string EncodeJpeg(const DecodedImage& image, int quality = 85);

}  // namespace services
