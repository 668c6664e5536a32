#include "platform/render/Mesh.h"

#include <glm/common.hpp>

namespace render {

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = engine::Vec3(0.0f);
        return;
    }
    boundsMin = boundsMax = positions.front();
    for (const engine::Vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

}  // namespace render
