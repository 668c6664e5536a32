#pragma once
// The generated models and where each goes under content/models/.
#include <string>
#include <vector>

#include "platform/services/ImageDecoder.h"
#include "tools/world/ModelAssembly.h"

namespace world {

struct CatalogueEntry {
    std::string path;  // e.g. "props/tree_pine.glb"
    ModelAssembly model;
};

using Catalogue = std::vector<CatalogueEntry>;

// A model of one root node, `root`, carrying its mesh of the same name, drawn with `material`:
// the shape of most props.
void AddSingle(Catalogue& catalogue, const std::string& path, const std::string& root,
               const MeshBuilder& mesh, const std::string& material = "Painted");
// The same drawn with `material` tiling `texture` (and `normals`, its normal map, when given), one
// repeat every `tile` metres.
void AddTextured(Catalogue& catalogue, const std::string& path, const std::string& root,
                 const MeshBuilder& mesh, const std::string& material, const services::DecodedImage& texture,
                 float tile, const services::DecodedImage* normals = nullptr);

}  // namespace world
