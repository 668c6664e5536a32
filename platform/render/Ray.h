#pragma once
#include "platform/engine/Math.h"

namespace render {

// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    engine::Vec3 origin{0.0f};
    engine::Vec3 direction{0.0f, 0.0f, 1.0f};
};

}  // namespace render
