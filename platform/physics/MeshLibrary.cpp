#include "platform/physics/MeshLibrary.h"

namespace physics {

void MeshLibrary::Add(std::string name, TriangleMesh mesh) {
    meshes_[std::move(name)] = std::make_shared<const TriangleMesh>(std::move(mesh));
}

void MeshLibrary::Remove(std::string_view name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) meshes_.erase(it);
}

std::shared_ptr<const TriangleMesh> MeshLibrary::Find(std::string_view name) const {
    auto it = meshes_.find(name);
    return it == meshes_.end() ? nullptr : it->second;
}

}  // namespace physics
