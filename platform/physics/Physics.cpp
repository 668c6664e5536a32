/*
 * Forwards static ray casts to the physics world of the current engine, looked up afresh on each
 * call so that no pointer to a world is kept between calls. Where there is no world, the results
 * are empty.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/Engine.h"

namespace physics {
namespace {

// Null in two cases: no engine is current, or the current one has no PhysicsWorld registered for
// it.
const PhysicsWorld* CurrentWorld() {
    const engine::Engine* engine = engine::Engine::TryCurrent();
    return engine != nullptr ? PhysicsWorld::Of(*engine) : nullptr;
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const engine::Vec3& origin, const engine::Vec3& direction,
                                           float maxDistance, LayerMask layerMask, QueryTriggers triggers) {
    const PhysicsWorld* world = CurrentWorld();
    if (world == nullptr) return std::nullopt;
    return world->Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const engine::Vec3& origin, const engine::Vec3& direction,
                                            float maxDistance, LayerMask layerMask, QueryTriggers triggers) {
    const PhysicsWorld* world = CurrentWorld();
    if (world == nullptr) return {};
    return world->RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

void Physics::RaycastBundle(std::span<const RayQuery> rays, std::span<std::optional<RaycastHit>> hits,
                            LayerMask layerMask, QueryTriggers triggers) {
    if (const PhysicsWorld* world = CurrentWorld()) {
        world->RaycastBundle(rays, hits, layerMask, triggers);
        return;
    }
    // The caller may reuse `hits` from an earlier bundle, so old results are cleared here. This
    // empties every place, while the world's own version writes only as many as there are rays.
    for (std::optional<RaycastHit>& hit : hits)
        hit.reset();
}

}  // namespace physics
