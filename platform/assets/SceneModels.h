#pragma once
// The game's models as scenes place them and renderers' fields name them: over the model cache,
// each model's meshes, materials and textures made once as the objects renderers share, and its
// node tree built as objects under the object that places it.
//
// Each node becomes a child object of its parent's (the roots children of the placing object),
// named after the node and in its rest pose; a node with a mesh gets a MeshRenderer, with a
// skinned mesh a SkinnedMeshRenderer whose bones are the joint nodes' objects.
//
// What is made for a model stays until DropUnused finds none of it held outside (the scene that
// used it was left), so the models of a scene being loaded are made once however often it names
// them.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Model.h"
#include "platform/assets/ModelCache.h"
#include "platform/engine/ModelPlacer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ModelAssets.h"

namespace assets {

class SceneModels final : public engine::ModelPlacer, public render::ModelAssets {
  public:
    explicit SceneModels(ModelCache& cache) : cache_(cache) {}

    Shape Measure(std::string_view model) override;
    std::optional<std::string> Place(engine::Engine& engine, engine::GameObject& object,
                                     std::string_view model) override;
    std::shared_ptr<const render::Mesh> FindMesh(std::string_view model, std::string_view name,
                                                 std::string& error) override;
    std::shared_ptr<render::Material> FindMaterial(std::string_view model, std::string_view name,
                                                   std::string& error) override;
    // Lets go of the models of which no mesh or material is held outside, so that the model
    // cache frees them.
    void DropUnused();

  private:
    struct Shared {
        std::shared_ptr<const Model> model;
        std::string error;  // why it did not load; empty when it did
        std::vector<std::shared_ptr<const render::Mesh>> meshes;
        std::vector<std::shared_ptr<render::Material>> materials;
        std::shared_ptr<render::Material> plain;  // for submeshes without a material
        Shape shape;
    };

    const Shared& Get(std::string_view model);
    template <class T>
    std::shared_ptr<T> Named(std::string_view model, std::string_view name, const char* kind,
                             const std::vector<std::shared_ptr<T>> Shared::*parts, std::string& error);
    static Shared Make(std::shared_ptr<const Model> model, std::string error);

    ModelCache& cache_;
    std::map<std::string, Shared, std::less<>> models_;
};

}  // namespace assets
