#pragma once
// The input library's component types, for the composition root to register.
#include "platform/engine/ComponentType.h"

namespace input {

void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace input
