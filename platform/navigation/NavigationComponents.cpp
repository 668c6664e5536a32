/*
 * Gives the registry the component types for the walking agents and for the surface that builds
 * their mesh.
 */
#include "platform/navigation/NavigationComponents.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"

namespace navigation {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Add(NavMeshAgent::StaticType());
    registry.Add(NavMeshSurface::StaticType());
}

}  // namespace navigation
