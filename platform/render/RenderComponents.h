/*
 * Declares the single entry point for registering the render components.
 */
#pragma once
#include "platform/engine/ComponentType.h"

namespace render {

void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace render
