#pragma once
// One generated model and where it goes under content/models/.
#include <string>
#include <vector>

#include "tools/world/ModelAssembly.h"

namespace world {

struct CatalogueEntry {
    std::string path;  // e.g. "props/tree_pine.glb"
    ModelAssembly model;
};

using Catalogue = std::vector<CatalogueEntry>;

}  // namespace world
