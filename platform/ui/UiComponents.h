#pragma once
#include "platform/engine/ComponentType.h"

namespace ui {

// Makes the UI component types known to the scenes.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace ui
