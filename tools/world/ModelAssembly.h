#pragma once
// A model put together node by node: materials shared by name, meshes hung on nodes, parents
// linked to their children, ready for assets::WriteModel.
#include <string>

#include "platform/assets/Model.h"
#include "tools/world/MeshBuilder.h"

namespace world {

class ModelAssembly {
  public:
    // The material called `name` (made white and untextured on first use, so the vertex colours
    // show as they are).
    int Material(const std::string& name);
    // A material that tiles `texture` (tinted by the vertex colours), and `normals` as its normal
    // map when given, made on first use.
    int TexturedMaterial(const std::string& name, const services::DecodedImage& texture,
                         const services::DecodedImage* normals = nullptr);
    // A node under `parent` (-1: a root of the scene), at rest at `position` turned by `eulerDegrees`.
    int Node(const std::string& name, int parent, const Vec3& position = Vec3(0.0f),
             const Vec3& eulerDegrees = Vec3(0.0f));
    // Hangs `mesh`, drawn with `material`, on `node`.
    void Attach(int node, const render::Mesh& mesh, int material);
    // A root node carrying its own mesh of the same name, the shape of most props.
    void Single(const std::string& name, const MeshBuilder& mesh, const std::string& material);

    const assets::Model& model() const { return model_; }

  private:
    assets::Model model_;
};

}  // namespace world
