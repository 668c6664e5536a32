#pragma once
// Smooth value noise from an integer hash: the same numbers on every machine and every run, so the
// generated terrain and the jitter of the props never change unless the generator does.
#include <cstdint>

namespace world {

class Noise {
  public:
    explicit Noise(uint32_t seed) : seed_(seed) {}

    // In [-1, 1]: a random value at every integer lattice point, smoothly blended between them.
    float Value(float x, float y) const;
    // Octaves of Value, each twice as fine and half as strong; still about [-1, 1].
    float Fractal(float x, float y, int octaves) const;
    // In [0, 1): one number per integer pair, for jitter that needs no smoothness.
    float Hash(int32_t x, int32_t y) const;

  private:
    uint32_t seed_;
};

}  // namespace world
