#pragma once
#include "platform/engine/ComponentType.h"

namespace kits::weapons {

// Makes the weapon kit's component types known to the scenes.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace kits::weapons
