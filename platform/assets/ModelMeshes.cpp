/*
 * Registers every mesh of a model with the physics mesh library, as positions and indices under a
 * name built from the model's.
 */
#include "platform/assets/ModelMeshes.h"

#include <string>

namespace assets {

void AddModelMeshes(const Model& model, physics::MeshLibrary& library) {
    for (size_t m = 0; m < model.meshes.size(); ++m) {
        const render::Mesh& mesh = model.meshes[m];
        // An unnamed mesh goes by its index: "tree#2" is the third of "tree".
        library.Add(model.name + "#" + (mesh.name.empty() ? std::to_string(m) : mesh.name),
                    physics::TriangleMesh{mesh.positions, mesh.indices});
    }
}

}  // namespace assets
