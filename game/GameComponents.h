#pragma once
#include "platform/engine/ComponentType.h"

namespace game {

// Makes every component type of the game known to the scenes.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace game
