#pragma once
#include "platform/engine/ComponentType.h"

namespace navigation {

// Makes the navigation component types known to the scenes.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace navigation
