#pragma once
// Every component type the game's scenes may name: the platform's, the kits', the SDK's and the
// game's own, registered once by whoever builds scenes (the game, its content check, benches).
#include "platform/engine/ComponentType.h"

namespace pounce {

void RegisterAllComponents(engine::ComponentRegistry& registry);

}  // namespace pounce
