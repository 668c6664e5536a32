#pragma once
#include "platform/engine/ComponentType.h"

namespace kits::character {

// Makes the character controller's component types known to the scenes.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace kits::character
