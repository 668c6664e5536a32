#pragma once
// Things to stand on, hide behind, break or pick up: crates, barrels, shipping containers, the
// landing pad and the pickups (health, ammo, coin). Each stands on y = 0, origin at its base's
// middle; the pickups are bright so they read from far off.
#include "tools/world/Catalogue.h"

namespace world {

void AddItems(Catalogue& catalogue);

}  // namespace world
