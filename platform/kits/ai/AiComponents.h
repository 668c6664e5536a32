#pragma once
#include "platform/engine/ComponentType.h"

namespace ai {

// Makes the animal AI's component types known to the scenes.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace ai
