/*
 * Collects the boxes and triangles that a navigation mesh is built from. Box and mesh colliders
 * are gathered in two passes over the engine's objects, each filtered by IsStaticSolid. A collider
 * describes its shape at its full scale, and the result goes into the NavGeometry with a pose that
 * carries no scale, so the scale is not applied twice.
 */
#include "platform/navigation/StaticColliders.h"

#include <vector>

#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace navigation {
namespace {

// The collider's pose without its scale, which the shape description already carries.
engine::Mat4 Placement(const engine::Transform& transform) {
    return engine::ComposeTrs(transform.position(), transform.rotation(), engine::kVec3One);
}

bool IsStaticSolid(const physics::Collider& collider) {
    return collider.isActiveAndEnabled() && !collider.isTrigger &&
           physics::PhysicsWorld::AttachedBodyOf(collider) == nullptr;
}

}  // namespace

int AddStaticColliders(const engine::Engine& engine, NavGeometry& geometry) {
    physics::PhysicsWorld* world = physics::PhysicsWorld::Of(engine);
    const physics::MeshLibrary none;
    // With no physics world an empty library stands in; a box's description does not read it.
    const physics::MeshLibrary& meshes = world != nullptr ? world->meshes() : none;
    int added = 0;
    for (physics::BoxCollider* box : engine.FindObjectsOfType<physics::BoxCollider>()) {
        if (!IsStaticSolid(*box)) continue;
        const physics::ShapeDesc desc =
            box->Describe(physics::Collider::ShapeScale(box->transform()), meshes);
        if (desc.kind != physics::ShapeDesc::Kind::Box) continue;
        // The half extents are doubled back to a full size, already scaled: size 4 at scale 0.5
        // gives a half extent of 1 and a box of 2.
        geometry.AddBox(Placement(box->transform()), desc.halfExtents * 2.0f, desc.center);
        ++added;
    }
    std::vector<int> indices;
    for (physics::MeshCollider* mesh : engine.FindObjectsOfType<physics::MeshCollider>()) {
        if (!IsStaticSolid(*mesh)) continue;
        const physics::ShapeDesc desc =
            mesh->Describe(physics::Collider::ShapeScale(mesh->transform()), meshes);
        if (desc.kind != physics::ShapeDesc::Kind::Mesh || !desc.mesh) continue;
        indices.assign(desc.mesh->indices.begin(), desc.mesh->indices.end());
        // Applied right to left: a vertex is scaled, moved by the shape's centre, then turned and
        // placed with the object.
        const engine::Mat4 placement =
            Placement(mesh->transform()) *
            engine::ComposeTrs(desc.center, engine::Quat(1, 0, 0, 0), desc.meshScale);
        geometry.AddTriangles(desc.mesh->vertices, indices, placement, mesh->gameObject().Path());
        ++added;
    }
    return added;
}

}  // namespace navigation
