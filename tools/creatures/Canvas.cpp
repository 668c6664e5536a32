/*
 * Paints rectangles of a square RGBA image by asking a colour function for a value at each texel,
 * and offers repeatable noise for such functions to draw on. The image starts opaque white, Fill
 * overwrites whatever lies under its rectangle and border, and nothing but the image is kept
 * between calls. Noise depends on its arguments alone, so the same seed paints the same texture
 * again.
 */
#include "tools/creatures/Canvas.h"

#include <algorithm>
#include <cmath>

namespace creatures {

namespace {

constexpr int kBleed = 2;

// Hashes a grid point to 0..1, both ends possible. Unsigned arithmetic wraps by definition, so
// negative coordinates and overflowing products are well defined.
float Lattice(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

}  // namespace

Canvas::Canvas(uint32_t size) : image_{size, size, std::vector<uint8_t>(size * size * 4, 255)} {}

void Canvas::Fill(UvRect region, const std::function<engine::Vec3(float, float)>& paint) {
    const float size = static_cast<float>(image_.width);
    const int x0 = static_cast<int>(std::lround(region.min.x * size));
    const int x1 = static_cast<int>(std::lround(region.max.x * size));
    const int y0 = static_cast<int>(std::lround(region.min.y * size));
    const int y1 = static_cast<int>(std::lround(region.max.y * size));
    const int limit = static_cast<int>(image_.width) - 1;
    for (int y = std::max(0, y0 - kBleed); y <= std::min(limit, y1 + kBleed - 1); ++y)
        for (int x = std::max(0, x0 - kBleed); x <= std::min(limit, x1 + kBleed - 1); ++x) {
            // Texel centres are sampled: 64 texels across give 0.5/64 for the first. Border texels
            // fall outside 0..1 and clamp, repeating the edge colour.
            const float u =
                std::clamp((static_cast<float>(x - x0) + 0.5f) / static_cast<float>(x1 - x0), 0.0f, 1.0f);
            const float v =
                std::clamp((static_cast<float>(y - y0) + 0.5f) / static_cast<float>(y1 - y0), 0.0f, 1.0f);
            const engine::Vec3 color = glm::clamp(paint(u, v), engine::Vec3(0.0f), engine::Vec3(1.0f));
            uint8_t* texel =
                &image_.rgba[(static_cast<size_t>(y) * image_.width + static_cast<size_t>(x)) * 4];
            for (int k = 0; k < 3; ++k)
                texel[k] = static_cast<uint8_t>(std::lround(color[k] * 255.0f));
            texel[3] = 255;
        }
}

float Canvas::Noise(float x, float y, uint32_t seed, int period) {
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    // The remainder of a negative value is negative, so the period is added back: -1 with period 4
    // gives 3.
    const auto wrap = [&](int value) { return period > 0 ? ((value % period) + period) % period : value; };
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    const float a = Lattice(wrap(ix), iy, seed), b = Lattice(wrap(ix + 1), iy, seed);
    const float c = Lattice(wrap(ix), iy + 1, seed), d = Lattice(wrap(ix + 1), iy + 1, seed);
    return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy);
}

}  // namespace creatures
