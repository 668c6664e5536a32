#include "platform/physics/MeshLibrary.h"

#include "platform/physics/ModelMeshes.h"

namespace physics {

void MeshLibrary::Add(std::string name, TriangleMesh mesh) {
    meshes_[std::move(name)] = std::make_shared<const TriangleMesh>(std::move(mesh));
}

void MeshLibrary::Remove(std::string_view name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) meshes_.erase(it);
}

std::shared_ptr<const TriangleMesh> MeshLibrary::Find(std::string_view name) const {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    const std::size_t hash = name.find('#');
    if (!source_ || hash == std::string_view::npos) return nullptr;
    const std::string_view path = name.substr(0, hash);
    if (!modelsAsked_.emplace(path).second) return nullptr;
    if (const std::shared_ptr<const assets::Model> model = source_(path)) {
        for (std::size_t m = 0; m < model->meshes.size(); ++m) {
            const render::Mesh& mesh = model->meshes[m];
            // A mesh added by hand under the same name stays.
            meshes_.try_emplace(ModelMeshName(*model, m), std::make_shared<const TriangleMesh>(
                                                              TriangleMesh{mesh.positions, mesh.indices}));
        }
    }
    auto it = meshes_.find(name);
    return it == meshes_.end() ? nullptr : it->second;
}

}  // namespace physics
