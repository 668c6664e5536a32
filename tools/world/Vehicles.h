#pragma once
// Two cars that come apart: a saloon (`Body` and `Wheels`) and a pickup (`FrontPart`, `RearPart`
// and `Wheels`), every part a child of the root `Car`, so the game can detach each one. They face
// +Z, wheels on y = 0.
#include "tools/world/Catalogue.h"

namespace world {

void AddVehicles(Catalogue& catalogue);

}  // namespace world
