#pragma once
#include "platform/engine/ComponentType.h"

namespace sdk {

// Makes every SDK component type known to the scenes.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace sdk
