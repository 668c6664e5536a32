#pragma once
// The eight level areas, one model each under map/: the ground `Terrain` (also the level's
// collision mesh), a `Water` sheet where the area has water and `Scenery` scattered over the
// slopes. Each is 160 m square with its playable middle, about 120 m across, around the origin
// and raised ground or walls round it.
#include "tools/world/Catalogue.h"

namespace world {

void AddAreas(Catalogue& catalogue);

}  // namespace world
