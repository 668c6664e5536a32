#pragma once
#include "platform/engine/ComponentType.h"

namespace media {

// Makes the media component types known to the scenes.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace media
