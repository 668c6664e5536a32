#pragma once
// The few numbers and curves every part of the generator shapes things with.
#include <algorithm>

namespace creatures {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTau = 2.0f * kPi;

// 0 below `edge0`, 1 above `edge1`, an S-curve between: for soft edges in textures and eased motion.
inline float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace creatures
