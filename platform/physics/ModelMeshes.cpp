#include "platform/physics/ModelMeshes.h"

#include <string>

namespace physics {

void AddModelMeshes(const assets::Model& model, MeshLibrary& library) {
    for (size_t m = 0; m < model.meshes.size(); ++m) {
        const render::Mesh& mesh = model.meshes[m];
        library.Add(model.name + "#" + (mesh.name.empty() ? std::to_string(m) : mesh.name),
                    TriangleMesh{mesh.positions, mesh.indices});
    }
}

}  // namespace physics
