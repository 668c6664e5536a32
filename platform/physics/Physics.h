#pragma once
// Ray casts against the physics world of the running engine (engine::Engine::Current()). Without
// a world they meet nothing. Trigger volumes are left out unless `triggers` says Collide.
#include <limits>
#include <optional>
#include <span>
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
    // What Raycast finds for each of `rays`, into the same place of `hits`; see
    // PhysicsWorld::RaycastBundle.
    static void RaycastBundle(std::span<const RayQuery> rays, std::span<std::optional<RaycastHit>> hits,
                              LayerMask layerMask = LayerMask::Everything(),
                              QueryTriggers triggers = QueryTriggers::Ignore);
};

}  // namespace physics
