#pragma once
// Meshes and materials of the game's models by name, each made once per model and shared: every
// renderer and every field that names one holds the same object. The model loader implements it;
// render only names what it needs.
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace render {

class ModelAssets {
  public:
    virtual ~ModelAssets() = default;
    // The mesh or material of that name in the model at `model` (a path under content/models/);
    // null with the reason in `error` when the model does not load or has none of that name.
    virtual std::shared_ptr<const Mesh> FindMesh(std::string_view model, std::string_view name,
                                                 std::string& error) = 0;
    virtual std::shared_ptr<Material> FindMaterial(std::string_view model, std::string_view name,
                                                   std::string& error) = 0;
};

}  // namespace render
