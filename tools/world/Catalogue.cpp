/*
 * Builds one catalogue entry around a model with a single root node, then moves it onto the end of
 * the catalogue, so entries keep the order of the calls.
 */
#include "tools/world/Catalogue.h"

#include <utility>

namespace world {

void AddSingle(Catalogue& catalogue, const std::string& path, const std::string& root,
               const MeshBuilder& mesh, const std::string& material) {
    CatalogueEntry entry{path, {}};
    entry.model.Single(root, mesh, material);
    catalogue.push_back(std::move(entry));
}

void AddTextured(Catalogue& catalogue, const std::string& path, const std::string& root,
                 const MeshBuilder& mesh, const std::string& material, const services::DecodedImage& texture,
                 float tile, const services::DecodedImage* normals) {
    CatalogueEntry entry{path, {}};
    ModelAssembly& model = entry.model;
    // C++ leaves the order of these argument calls open, so none of them may rely on another
    // having run.
    model.Attach(model.Node(root, -1), mesh.Build(root, tile),
                 model.TexturedMaterial(material, texture, normals));
    catalogue.push_back(std::move(entry));
}

}  // namespace world
