/*
 * Steps one shared 64-bit state and derives each result from it, so a draw made anywhere shifts
 * what later callers get.
 */
#include "platform/engine/Random.h"

namespace engine {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;

}  // namespace

void Random::InitState(uint64_t seed) {
    state_ = 0;
    // This step moves the state off zero before the seed is added; the next one mixes the seed in.
    NextBits();
    state_ += seed;
    NextBits();
}

uint32_t Random::NextBits() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    // The mask covers a rotation of 0, where a shift by the full 32 bits would be undefined.
    return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Drawing from the largest multiple of the span keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - (uint64_t{1} << 32) % span;
    uint64_t bits = NextBits();
    // For a span of 6 the limit is 2^32 - 4, so the top four values are drawn again.
    while (bits >= limit)
        bits = NextBits();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(bits % span));
}

float Random::value() {
    return static_cast<float>(NextBits() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
