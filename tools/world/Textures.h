#pragma once
// Small tiling pictures for the few models where vertex colours alone look too plain. They are
// light greys, so the vertex colours underneath still choose the hue.
#include "platform/services/ImageDecoder.h"

namespace world {

// Four boards across, with grain running along them and dark gaps between: 64 x 64, tiles both ways.
services::DecodedImage Planks();
// The planks' normal map: the gaps and the boards' rounded edges as grooves, the grain as ripples.
// Each pixel is a normal in the frame of the texture's +u (red), +v (green, down the picture) and
// the surface's normal (blue), every channel 0..255 for -1..1.
services::DecodedImage PlanksNormals();

}  // namespace world
