#include "platform/navigation/NavigationComponents.h"

#include "platform/navigation/NavMeshAgent.h"

namespace navigation {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Add(NavMeshAgent::StaticType());
}

}  // namespace navigation
