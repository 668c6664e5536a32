#pragma once
// The camera's component types, for the composition root's registry.
#include "platform/engine/ComponentType.h"

namespace game {

void RegisterCameraComponents(engine::ComponentRegistry& registry);

}  // namespace game
