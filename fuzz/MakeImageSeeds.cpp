// Writes the seed pictures of the image fuzzer: tiny PNG and JPEG files of a few shapes, so the
// fuzzer starts from well-formed headers and chunks without spending its time on big pixel areas.
//
//   pounce-make-image-seeds <folder>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/services/ImageDecoder.h"

namespace {

services::DecodedImage Gradient(uint32_t width, uint32_t height, uint8_t alpha) {
    services::DecodedImage image{width, height, {}};
    image.rgba.reserve(size_t{width} * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            image.rgba.push_back(static_cast<uint8_t>(x * 255 / width));
            image.rgba.push_back(static_cast<uint8_t>(y * 255 / height));
            image.rgba.push_back(static_cast<uint8_t>((x + y) * 16));
            image.rgba.push_back(alpha);
        }
    }
    return image;
}

bool Write(const std::string& path, const std::string& bytes) {
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pounce-make-image-seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = Write(folder + "/one_pixel.png", services::EncodePng(Gradient(1, 1, 255))) &&
                         Write(folder + "/gradient_8x8.png", services::EncodePng(Gradient(8, 8, 255))) &&
                         Write(folder + "/translucent_5x3.png", services::EncodePng(Gradient(5, 3, 128))) &&
                         Write(folder + "/gradient_8x8.jpg", services::EncodeJpeg(Gradient(8, 8, 255))) &&
                         Write(folder + "/odd_17x9.jpg", services::EncodeJpeg(Gradient(17, 9, 255), 50));
    if (!written) {
        std::fprintf(stderr, "pounce-make-image-seeds: could not write the pictures to %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
