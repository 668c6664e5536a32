#pragma once
#include "platform/engine/ComponentType.h"

namespace minimap {

// Makes the corner map's component types known to the scenes.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace minimap
