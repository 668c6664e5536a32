#include "tools/world/Textures.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/engine/Math.h"
#include "tools/world/Noise.h"

namespace world {

namespace {

constexpr uint32_t kPlanksSize = 64;

// The planks' shade at a pixel (0..1), which is also how high the wood stands there: the gaps
// and the boards' rounded edges lie deeper than their faces, the grain a little.
float PlankShade(const Noise& noise, uint32_t x, uint32_t y) {
    constexpr uint32_t kBoards = 4;
    const uint32_t board = y * kBoards / kPlanksSize;
    const uint32_t within = y % (kPlanksSize / kBoards);
    // Grain: noise stretched along the board, wrapping at the picture's edge so it tiles.
    const float u = static_cast<float>(x) / kPlanksSize;
    const float grain = noise.Value(std::cos(u * 6.2831853f) * 1.5f + static_cast<float>(board) * 7.0f,
                                    std::sin(u * 6.2831853f) * 1.5f + static_cast<float>(y) * 0.45f);
    float shade = 0.86f + 0.09f * grain + 0.04f * (noise.Hash(static_cast<int32_t>(board), 1) - 0.5f);
    if (within == 0) shade = 0.45f;                                         // the gap between two boards
    if (within == 1 || within == kPlanksSize / kBoards - 1) shade *= 0.9f;  // its rounded edges
    return std::clamp(shade, 0.0f, 1.0f);
}

}  // namespace

services::DecodedImage Planks() {
    const Noise noise(77);
    services::DecodedImage picture{kPlanksSize, kPlanksSize,
                                   std::vector<uint8_t>(kPlanksSize * kPlanksSize * 4)};
    for (uint32_t y = 0; y < kPlanksSize; ++y) {
        for (uint32_t x = 0; x < kPlanksSize; ++x) {
            const auto value = static_cast<uint8_t>(PlankShade(noise, x, y) * 255.0f);
            uint8_t* px = &picture.rgba[(y * kPlanksSize + x) * 4];
            px[0] = px[1] = px[2] = value;
            px[3] = 255;
        }
    }
    return picture;
}

services::DecodedImage PlanksNormals() {
    const Noise noise(77);
    // How steeply the wood's height turns the normal: a gap's edges lean some 40 degrees.
    constexpr float kSteepness = 4.0f;
    std::vector<float> height(kPlanksSize * kPlanksSize);
    for (uint32_t y = 0; y < kPlanksSize; ++y)
        for (uint32_t x = 0; x < kPlanksSize; ++x)
            height[y * kPlanksSize + x] = PlankShade(noise, x, y);
    const auto at = [&height](uint32_t x, uint32_t y) {
        return height[(y % kPlanksSize) * kPlanksSize + x % kPlanksSize];
    };
    services::DecodedImage picture{kPlanksSize, kPlanksSize,
                                   std::vector<uint8_t>(kPlanksSize * kPlanksSize * 4)};
    for (uint32_t y = 0; y < kPlanksSize; ++y) {
        for (uint32_t x = 0; x < kPlanksSize; ++x) {
            // The slope by the neighbours either side, wrapping so the map tiles as the picture does.
            const float du = (at(x + 1, y) - at(x + kPlanksSize - 1, y)) * 0.5f;
            const float dv = (at(x, y + 1) - at(x, y + kPlanksSize - 1)) * 0.5f;
            const engine::Vec3 normal =
                glm::normalize(engine::Vec3(-du * kSteepness, -dv * kSteepness, 1.0f));
            uint8_t* px = &picture.rgba[(y * kPlanksSize + x) * 4];
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<uint8_t>(std::lround((normal[c] * 0.5f + 0.5f) * 255.0f));
            px[3] = 255;
        }
    }
    return picture;
}

}  // namespace world
