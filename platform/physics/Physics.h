#pragma once
// Ray casts against the physics world of the running engine (engine::Engine::Current()). Without
// a world they meet nothing. Trigger volumes are left out unless `triggers` says Collide.
#include <limits>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace physics {

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static std::optional<RaycastHit> Raycast(const engine::Vec3& origin, const engine::Vec3& direction,
                                             float maxDistance = kInfinity,
                                             LayerMask layerMask = LayerMask::Everything(),
                                             QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<RaycastHit> RaycastAll(const engine::Vec3& origin, const engine::Vec3& direction,
                                              float maxDistance = kInfinity,
                                              LayerMask layerMask = LayerMask::Everything(),
                                              QueryTriggers triggers = QueryTriggers::Ignore);
};

}  // namespace physics
