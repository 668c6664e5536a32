#pragma once
// The meshes a MeshCollider may name, by name. The model loader fills it with what it loads;
// code and tests add meshes of their own.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/physics/TriangleMesh.h"

namespace physics {

class MeshLibrary {
  public:
    // Replaces a mesh of the same name; colliders that use it rebuild at the next physics step.
    void Add(std::string name, TriangleMesh mesh);
    void Remove(std::string_view name);
    std::shared_ptr<const TriangleMesh> Find(std::string_view name) const;

  private:
    std::map<std::string, std::shared_ptr<const TriangleMesh>, std::less<>> meshes_;
};

}  // namespace physics
