#pragma once
// The game flow's component types (the menu, the splash), for the composition root's registry.
#include "platform/engine/ComponentType.h"

namespace game {

void RegisterFlowComponents(engine::ComponentRegistry& registry);

}  // namespace game
