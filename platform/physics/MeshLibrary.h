#pragma once
// The meshes a MeshCollider may name, by name. Code and tests add meshes of their own; with a
// model source, a name "<model path>#<mesh>" the library does not have yet loads that model and
// takes in all its meshes (ModelMeshes.h names them), once per model.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Model.h"
#include "platform/physics/TriangleMesh.h"

namespace physics {

class MeshLibrary {
  public:
    // The model at a path, or null when it does not load (the source reports why).
    using ModelSource = std::function<std::shared_ptr<const assets::Model>(std::string_view path)>;

    // Replaces a mesh of the same name; colliders that use it rebuild at the next physics step.
    void Add(std::string name, TriangleMesh mesh);
    void Remove(std::string_view name);
    std::shared_ptr<const TriangleMesh> Find(std::string_view name) const;
    void SetModelSource(ModelSource source) { source_ = std::move(source); }
    // Forgets the meshes taken in from a model when no collider holds any of them (their scene
    // was left), so the model's triangles are freed; named again, the model is loaded again.
    void DropUnused();

  private:
    // Lookups fill these from the source: what a name means does not change by looking it up.
    mutable std::map<std::string, std::shared_ptr<const TriangleMesh>, std::less<>> meshes_;
    // The models asked for, with the names of the meshes each brought.
    mutable std::map<std::string, std::vector<std::string>, std::less<>> modelsAsked_;
    ModelSource source_;
};

}  // namespace physics
