#pragma once
// Fences, walls, houses, the warehouse, the watchtower and the door that fits the houses' door
// openings. Each stands on y = 0 with its origin at the middle of its base, its front (where the
// door is) facing +Z.
#include "tools/world/Catalogue.h"

namespace world {

// The opening every building leaves for a door, and the door model fills: metres.
inline constexpr float kDoorWidth = 1.2f;
inline constexpr float kDoorHeight = 2.2f;

void AddBuildings(Catalogue& catalogue);

}  // namespace world
