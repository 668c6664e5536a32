#pragma once
// A square RGBA texture painted region by region: each region of the layout is filled by a
// function of the position inside it (0..1 across, 0..1 down), bleeding a few texels past its edge
// so filtering at a seam never picks up a neighbour's colour.
#include <cstdint>
#include <functional>

#include "platform/engine/Math.h"
#include "platform/services/ImageDecoder.h"
#include "tools/creatures/MeshBuilder.h"

namespace creatures {

class Canvas {
  public:
    explicit Canvas(uint32_t size);
    void Fill(UvRect region, const std::function<engine::Vec3(float u, float v)>& paint);
    const services::DecodedImage& image() const { return image_; }

    // Smooth value noise in 0..1, repeating every `period` cells along x (0: never).
    static float Noise(float x, float y, uint32_t seed, int period = 0);

  private:
    services::DecodedImage image_;
};

}  // namespace creatures
