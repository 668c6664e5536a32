#pragma once
// A camera's view volume as six inward-facing planes, to skip meshes that cannot be seen.
#include <array>

#include "platform/engine/Math.h"

namespace render {

class Frustum {
  public:
    // From a projection times view matrix, with OpenGL's clip depth -1..1.
    static Frustum FromMatrix(const engine::Mat4& viewProjection);

    // Whether the box boundsMin..boundsMax in an object's space, placed by localToWorld, may be
    // in view. Conservative: it tests the world box around the placed box, plane by plane.
    bool Intersects(const engine::Vec3& boundsMin, const engine::Vec3& boundsMax,
                    const engine::Mat4& localToWorld) const;

  private:
    std::array<engine::Vec4, 6> planes_{};  // xyz normal, w offset: inside where dot + w >= 0
};

}  // namespace render
