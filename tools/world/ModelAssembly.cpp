/*
 * Fills one assets::Model whose parts refer to each other by index into its arrays. Nodes and
 * materials come first, since Attach takes their indices; entries are only appended, so an index
 * once returned stays valid.
 */
#include "tools/world/ModelAssembly.h"

namespace world {

int ModelAssembly::Material(const std::string& name) {
    for (size_t i = 0; i < model_.materials.size(); ++i) {
        if (model_.materials[i].name == name) return static_cast<int>(i);
    }
    model_.materials.push_back({name, Vec4(1.0f), -1, -1});
    return static_cast<int>(model_.materials.size()) - 1;
}

int ModelAssembly::TexturedMaterial(const std::string& name, const services::DecodedImage& texture,
                                    const services::DecodedImage* normals) {
    // The name alone decides: if it is already taken, even by Material, that entry is returned and
    // the images passed here are ignored.
    for (size_t i = 0; i < model_.materials.size(); ++i) {
        if (model_.materials[i].name == name) return static_cast<int>(i);
    }
    model_.textures.push_back(texture);
    const int base = static_cast<int>(model_.textures.size()) - 1;
    int normalTexture = -1;
    if (normals != nullptr) {
        model_.textures.push_back(*normals);
        normalTexture = static_cast<int>(model_.textures.size()) - 1;
    }
    model_.materials.push_back({name, Vec4(1.0f), base, normalTexture});
    return static_cast<int>(model_.materials.size()) - 1;
}

int ModelAssembly::Node(const std::string& name, int parent, const Vec3& position, const Vec3& eulerDegrees) {
    assets::ModelNode node;
    node.name = name;
    node.parent = parent;
    node.pose.translation = position;
    node.pose.rotation = engine::QuatFromEuler(eulerDegrees);
    model_.nodes.push_back(node);
    const int index = static_cast<int>(model_.nodes.size()) - 1;
    // The parent must already have been added, as its entry is changed here to keep both
    // directions of the link in step.
    if (parent >= 0) model_.nodes[static_cast<size_t>(parent)].children.push_back(index);
    return index;
}

void ModelAssembly::Attach(int node, const render::Mesh& mesh, int material) {
    model_.meshes.push_back(mesh);
    model_.meshMaterials.push_back({material});
    model_.nodes[static_cast<size_t>(node)].mesh = static_cast<int>(model_.meshes.size()) - 1;
}

void ModelAssembly::Single(const std::string& name, const MeshBuilder& mesh, const std::string& material) {
    // The arguments may be evaluated in any order, which is harmless because Node and Material
    // append to different arrays.
    Attach(Node(name, -1), mesh.Build(name), Material(material));
}

}  // namespace world
