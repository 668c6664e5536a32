#pragma once
// What shooting looks like: the bullet, the muzzle flash, the puff where a shot lands (fx/), and
// the hero's guns. Each gun's root is named after it, its grip at the origin, barrel along +Z and
// a `Muzzle` node at the barrel's tip where the flash and the bullets start.
#include "tools/world/Catalogue.h"

namespace world {

void AddEffects(Catalogue& catalogue);

}  // namespace world
