#include "platform/render/Frustum.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace render {

Frustum Frustum::FromMatrix(const engine::Mat4& m) {
    // Rows of the matrix; each plane is the fourth row plus or minus one of the others.
    const auto row = [&m](int i) { return engine::Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum frustum;
    for (int axis = 0; axis < 3; ++axis) {
        frustum.planes_[axis * 2] = row(3) + row(axis);
        frustum.planes_[axis * 2 + 1] = row(3) - row(axis);
    }
    for (engine::Vec4& plane : frustum.planes_)
        plane /= glm::length(engine::Vec3(plane));
    return frustum;
}

bool Frustum::Intersects(const engine::Vec3& boundsMin, const engine::Vec3& boundsMax,
                         const engine::Mat4& localToWorld) const {
    const engine::Vec3 localCentre = (boundsMin + boundsMax) * 0.5f;
    const engine::Vec3 localHalf = (boundsMax - boundsMin) * 0.5f;
    const engine::Vec3 centre(localToWorld * engine::Vec4(localCentre, 1.0f));
    // The world box's half extents: each world axis sums the absolute placed local axes.
    engine::Vec3 half(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        half += glm::abs(engine::Vec3(localToWorld[axis])) * localHalf[axis];
    for (const engine::Vec4& plane : planes_) {
        const engine::Vec3 normal(plane);
        const float reach = glm::dot(glm::abs(normal), half);
        if (glm::dot(normal, centre) + plane.w + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace render
