/*
 * Repeatable noise built in three layers. Fractal sums scaled calls to Value, Value blends the
 * four lattice corners around a point, and Hash makes each corner's number from the seed and its
 * coordinates. No call stores anything, so they can come in any order.
 */
#include "tools/world/Noise.h"

#include <cmath>

namespace world {

float Noise::Hash(int32_t x, int32_t y) const {
    uint32_t h = seed_ * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= static_cast<uint32_t>(y) * 0x27D4EB2Fu;
    h = (h ^ (h >> 15)) * 0x165667B1u;
    h ^= h >> 16;
    // The 24 bits kept fit a float exactly, so the largest result is 16777215 / 16777216, never 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float Noise::Value(float x, float y) const {
    // Rounds down below zero too: -0.3 lies in cell -1 at fraction 0.7.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const auto ix = static_cast<int32_t>(fx);
    const auto iy = static_cast<int32_t>(fy);
    // Quintic fade: no creases where the lattice cells meet.
    auto fade = [](float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); };
    const float u = fade(x - fx);
    const float v = fade(y - fy);
    const float a = Hash(ix, iy);
    const float b = Hash(ix + 1, iy);
    const float c = Hash(ix, iy + 1);
    const float d = Hash(ix + 1, iy + 1);
    const float value = a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v;
    return value * 2.0f - 1.0f;
}

float Noise::Fractal(float x, float y, int octaves) const {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float norm = 0.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        // Each octave shifted, so the lattice points of the octaves do not line up at the origin.
        sum +=
            amplitude * Value(x + 17.3f * static_cast<float>(octave), y - 9.1f * static_cast<float>(octave));
        norm += amplitude;
        amplitude *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
    }
    // Three octaves divide by 1.75. `octaves` must be at least 1, or this is 0 / 0.
    return sum / norm;
}

}  // namespace world
