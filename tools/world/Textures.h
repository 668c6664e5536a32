#pragma once
// Small tiling pictures for the few models where vertex colours alone look too plain. They are
// light greys, so the vertex colours underneath still choose the hue.
#include "platform/services/ImageDecoder.h"

namespace world {

// Four boards across, with grain running along them and dark gaps between: 64 x 64, tiles both ways.
services::DecodedImage Planks();

}  // namespace world
