#pragma once
// The game's random numbers: one generator for the whole run, seeded once (the `game.seed`
// setting, or a test), so the same seed and the same inputs play the same game. PCG32: small,
// fast and of good quality for gameplay; not for secrets.
#include <cstdint>

namespace engine {

class Random {
  public:
    static void InitState(uint64_t seed);
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A number in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A number in [0, 1].
    static float value();
    static uint32_t NextBits();

  private:
    static inline uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace engine
