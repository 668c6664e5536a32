#pragma once
// Trees, rocks, bushes and grass: props of their own, and the scenery the areas scatter over their
// slopes. Each stands on y = 0 at its origin; `seed` varies the shape a little.
#include <cstdint>

#include "tools/world/Catalogue.h"
#include "tools/world/MeshBuilder.h"

namespace world {

MeshBuilder BroadleafTree(uint32_t seed);
MeshBuilder PineTree(uint32_t seed, bool snowy);
MeshBuilder PalmTree(uint32_t seed);
MeshBuilder DeadTree(uint32_t seed);
// 0: a round boulder, 1: a flat slab, 2: a tall spire.
MeshBuilder Rock(int shape, const Vec4& color);
MeshBuilder Bush(uint32_t seed);
MeshBuilder GrassTuft(uint32_t seed);

void AddNature(Catalogue& catalogue);

}  // namespace world
