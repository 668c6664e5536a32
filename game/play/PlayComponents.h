#pragma once
// The game's play components, for the composition root's registry.
#include "platform/engine/ComponentType.h"

namespace game {

void RegisterPlayComponents(engine::ComponentRegistry& registry);

}  // namespace game
