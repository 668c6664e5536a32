#pragma once
// What MeshRenderer and SkinnedMeshRenderer share: the mesh, one material per submesh, and
// whether the mesh casts shadows. `material` is the first slot; setting it replaces that slot
// (or adds it to an empty list), so a game can swap the look of a one-material mesh in one call.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace render {

class Renderer : public engine::Component {
  public:
    std::shared_ptr<const Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;

    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials.front(); }
    void SetMaterial(std::shared_ptr<Material> value);
};

}  // namespace render
