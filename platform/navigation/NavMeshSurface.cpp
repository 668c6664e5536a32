/*
 * Turns a surface component's authored fields into one navigation mesh build and takes that mesh
 * down again with the component. The first physics step gathers the static colliders, checks the
 * settings and hands both to the engine's NavWorld. The build number kept from then lets OnDestroy
 * tell its own mesh from a later one.
 */
#include "platform/navigation/NavMeshSurface.h"

#include <string>

#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavWorld.h"
#include "platform/navigation/StaticColliders.h"

namespace navigation {

const engine::ComponentType& NavMeshSurface::StaticType() {
    static const auto type = engine::TypeBuilder<NavMeshSurface>("NavMeshSurface")
                                 .Field("agentRadius", &NavMeshSurface::agentRadius)
                                 .Field("agentHeight", &NavMeshSurface::agentHeight)
                                 .Field("maxClimb", &NavMeshSurface::maxClimb)
                                 .Field("maxSlope", &NavMeshSurface::maxSlope)
                                 .Field("cellSize", &NavMeshSurface::cellSize)
                                 .Field("cellHeight", &NavMeshSurface::cellHeight)
                                 .Build();
    return type;
}

void NavMeshSurface::FixedUpdate() {
    if (built_) return;
    // Set before the work, so a missing world or a failed build is met once and not on every
    // physics step.
    built_ = true;
    const std::string owner = "NavMeshSurface on '" + gameObject().Path() + "'";
    NavWorld* world = NavWorld::Of(gameObject().engine());
    if (world == nullptr) {
        engine::LogEngineError(owner + ": the engine has no navigation world; no mesh is built");
        return;
    }
    NavGeometry geometry;
    AddStaticColliders(gameObject().engine(), geometry);
    const NavMeshBuildSettings settings =
        NavMeshBuildSettings{agentRadius, agentHeight, maxClimb, maxSlope, cellSize, cellHeight}.Sanitized(
            owner);
    world->Build(geometry, settings);
    build_ = world->builds();
}

void NavMeshSurface::OnDestroy() {
    NavWorld* world = NavWorld::Of(gameObject().engine());
    // If this surface made build 1 and another then made build 2, the counts differ and the newer
    // mesh stays.
    if (built_ && world != nullptr && world->builds() == build_) world->Clear();
}

}  // namespace navigation
