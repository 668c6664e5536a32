#pragma once
#include "platform/engine/ComponentType.h"

namespace physics {

// Makes the physics component types known to the scenes.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace physics
