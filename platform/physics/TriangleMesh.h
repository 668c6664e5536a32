#pragma once
// Triangles for a static mesh collider: three indices into `vertices` per triangle.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace physics {

struct TriangleMesh {
    std::vector<engine::Vec3> vertices;
    std::vector<uint32_t> indices;
};

}  // namespace physics
