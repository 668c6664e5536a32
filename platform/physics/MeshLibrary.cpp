/*
 * Keeps triangle meshes by name and fills itself from models on demand. A failed lookup of a
 * "path#mesh" name loads the whole model once and notes which names it brought; DropUnused uses
 * those notes to forget the model again. Meshes are shared pointers, so one dropped here lives on
 * with its holders.
 */
#include "platform/physics/MeshLibrary.h"

#include <algorithm>

#include "platform/physics/ModelMeshes.h"

namespace physics {

void MeshLibrary::Add(std::string name, TriangleMesh mesh) {
    // A mesh added by hand is not a model's to drop.
    for (auto& [path, names] : modelsAsked_)
        std::erase(names, name);
    meshes_[std::move(name)] = std::make_shared<const TriangleMesh>(std::move(mesh));
}

// A model's mesh removed here is not loaded again while its path stays in `modelsAsked_`.
void MeshLibrary::Remove(std::string_view name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) meshes_.erase(it);
}

std::shared_ptr<const TriangleMesh> MeshLibrary::Find(std::string_view name) const {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    const std::size_t hash = name.find('#');
    if (!source_ || hash == std::string_view::npos) return nullptr;
    const std::string_view path = name.substr(0, hash);
    // The path is noted before the source runs, so a model that fails to load is not tried again
    // at every lookup. DropUnused clears such an entry, as it has no names, and the next lookup
    // tries once more.
    const auto [asked, first] = modelsAsked_.try_emplace(std::string(path));
    if (!first) return nullptr;
    if (const std::shared_ptr<const assets::Model> model = source_(path)) {
        for (std::size_t m = 0; m < model->meshes.size(); ++m) {
            const render::Mesh& mesh = model->meshes[m];
            // A mesh added by hand under the same name stays.
            std::string meshName = ModelMeshName(*model, m);
            if (meshes_
                    .try_emplace(meshName, std::make_shared<const TriangleMesh>(
                                               TriangleMesh{mesh.positions, mesh.indices}))
                    .second)
                asked->second.push_back(std::move(meshName));
        }
    }
    // The new names start with the model's own `name`, so this finds the mesh only if that equals
    // the path asked for.
    auto it = meshes_.find(name);
    return it == meshes_.end() ? nullptr : it->second;
}

void MeshLibrary::DropUnused() {
    std::erase_if(modelsAsked_, [this](const auto& model) {
        const auto held = [this](const std::string& name) {
            const auto it = meshes_.find(name);
            // The map holds one reference itself; a count of 2 or more means somebody else holds
            // the mesh.
            return it != meshes_.end() && it->second.use_count() > 1;
        };
        if (std::any_of(model.second.begin(), model.second.end(), held)) return false;
        // A model goes whole or not at all: with only some meshes erased, its path would still
        // count as asked and Find would not bring them back.
        for (const std::string& name : model.second)
            meshes_.erase(name);
        return true;
    });
}

}  // namespace physics
