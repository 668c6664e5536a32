#include "tools/world/Textures.h"

#include <algorithm>
#include <cmath>

#include "tools/world/Noise.h"

namespace world {

services::DecodedImage Planks() {
    constexpr uint32_t kSize = 64;
    constexpr uint32_t kBoards = 4;
    const Noise noise(77);
    services::DecodedImage picture{kSize, kSize, std::vector<uint8_t>(kSize * kSize * 4)};
    for (uint32_t y = 0; y < kSize; ++y) {
        const uint32_t board = y * kBoards / kSize;
        const uint32_t within = y % (kSize / kBoards);
        for (uint32_t x = 0; x < kSize; ++x) {
            // Grain: noise stretched along the board, wrapping at the picture's edge so it tiles.
            const float u = static_cast<float>(x) / kSize;
            const float grain =
                noise.Value(std::cos(u * 6.2831853f) * 1.5f + static_cast<float>(board) * 7.0f,
                            std::sin(u * 6.2831853f) * 1.5f + static_cast<float>(y) * 0.45f);
            float shade = 0.86f + 0.09f * grain + 0.04f * (noise.Hash(static_cast<int32_t>(board), 1) - 0.5f);
            if (within == 0) shade = 0.45f;                                   // the gap between two boards
            if (within == 1 || within == kSize / kBoards - 1) shade *= 0.9f;  // its rounded edges
            const auto value = static_cast<uint8_t>(std::clamp(shade, 0.0f, 1.0f) * 255.0f);
            uint8_t* px = &picture.rgba[(y * kSize + x) * 4];
            px[0] = px[1] = px[2] = value;
            px[3] = 255;
        }
    }
    return picture;
}

}  // namespace world
