#pragma once
// One physics world per engine, on Bullet (kept out of this header). The composition root (or a
// test) creates it after the engine and ends it before; while it lives it is the engine's physics
// step and components find it with PhysicsWorld::Of(engine). Colliders and bodies that wake
// before it exists stay out of it.
//
// One step (Step, run by the engine in each fixed step on scaled time, before FixedUpdate):
//   1. the world follows the scene: colliders and bodies that left are removed, new ones built,
//      shapes rebuilt whose size, scale or mesh changed, static, kinematic and trigger colliders
//      moved to their transforms, a dynamic body whose transform was moved by code teleported;
//      forces, impulses and velocities set since the last step applied;
//   2. Bullet steps once by the fixed step;
//   3. dynamic bodies write their pose to their transforms;
//   4. contact and trigger calls, in a fixed order, on both objects of each pair.
//
// Contact and trigger calls reach the enabled components of active objects: those of the
// collider's object and, when the collider belongs to a body on another object, of the body's.
//   - OnTriggerEnter: the first step in which a body's collider overlaps a trigger, including a
//     body that starts inside it or a collider enabled (or object activated) inside it.
//   - OnTriggerStay: every step after that while they overlap (a sleeping body keeps staying).
//   - OnTriggerExit: the first step in which they no longer overlap, or in which one of the two
//     was disabled or its object deactivated (the other side's components hear it; those of a
//     deactivated object do not, as they are inactive). A destroyed collider sends nothing: no
//     reference to it may be handed out, so its partners see neither it nor an exit.
//   - OnCollisionEnter / OnCollisionExit: the same for two solid colliders that touch, at least
//     one of them on a dynamic body.
//
// Ray casts see the world as of the last step.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshLibrary.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
class Engine;
}

namespace physics {

class Collider;
class Rigidbody;

// Whether a ray cast meets trigger volumes.
enum class QueryTriggers { Ignore, Collide };

class PhysicsWorld {
  public:
    explicit PhysicsWorld(engine::Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of `engine`, or null when it has none.
    static PhysicsWorld* Of(const engine::Engine& engine);

    engine::Vec3 gravity() const { return gravity_; }
    void SetGravity(const engine::Vec3& gravity);
    MeshLibrary& meshes() { return meshes_; }

    void Step(double fixedDeltaTime);

    // The nearest surface along the ray within `maxDistance` on a layer of `layerMask`. A
    // direction of zero length meets nothing.
    std::optional<RaycastHit> Raycast(const engine::Vec3& origin, const engine::Vec3& direction,
                                      float maxDistance, LayerMask layerMask = LayerMask::Everything(),
                                      QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Every surface along the ray, nearest first; one hit per collider.
    std::vector<RaycastHit> RaycastAll(const engine::Vec3& origin, const engine::Vec3& direction,
                                       float maxDistance, LayerMask layerMask = LayerMask::Everything(),
                                       QueryTriggers triggers = QueryTriggers::Ignore) const;

    // What Raycast finds for each of `rays`, into the same place of `hits` (as long). The broadphase
    // is asked once for the box around all the rays, and a triangle mesh gives up its triangles
    // in that box once: for short rays close together, such as those from a camera's pivot to its
    // near plane's corners, much quicker than a Raycast each.
    void RaycastBundle(std::span<const RayQuery> rays, std::span<std::optional<RaycastHit>> hits,
                       LayerMask layerMask = LayerMask::Everything(),
                       QueryTriggers triggers = QueryTriggers::Ignore) const;

    // Called by the components as they join and leave.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    static Rigidbody* AttachedBodyOf(const Collider& collider);

  private:
    struct Impl;

    engine::Engine& engine_;
    engine::Vec3 gravity_{0.0f, -9.81f, 0.0f};
    MeshLibrary meshes_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace physics
