/*
 * Names a model's meshes and adds them to a library under those names, through Add, so a later
 * mesh replaces an earlier one of the same name.
 */
#include "platform/physics/ModelMeshes.h"

namespace physics {

void AddModelMeshes(const assets::Model& model, MeshLibrary& library) {
    for (std::size_t m = 0; m < model.meshes.size(); ++m) {
        const render::Mesh& mesh = model.meshes[m];
        library.Add(ModelMeshName(model, m), TriangleMesh{mesh.positions, mesh.indices});
    }
}

std::string ModelMeshName(const assets::Model& model, std::size_t mesh) {
    const std::string& name = model.meshes[mesh].name;
    // An unnamed third mesh of model "rock" becomes "rock#2".
    return model.name + "#" + (name.empty() ? std::to_string(mesh) : name);
}

}  // namespace physics
