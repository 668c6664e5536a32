#pragma once
// A loaded glTF model: meshes as the renderer draws them, materials, decoded textures, the node
// hierarchy, skins and animation clips. Indices between the parts are checked when it is loaded,
// so every index here is in range (or -1 where a part may be absent).
#include <string>
#include <vector>

#include "platform/assets/AnimationClip.h"
#include "platform/assets/MaterialData.h"
#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"
#include "platform/services/ImageDecoder.h"

namespace assets {

struct ModelNode {
    std::string name;
    int parent = -1;  // -1 for a root
    std::vector<int> children;
    NodePose pose;  // local, at rest
    int mesh = -1;
    int skin = -1;
};

struct Skin {
    std::string name;
    std::vector<int> joints;                        // node indices
    std::vector<engine::Mat4> inverseBindMatrices;  // one per joint
};

struct Model {
    std::string name;  // the path it was loaded from, relative to the models folder
    std::vector<render::Mesh> meshes;
    std::vector<std::vector<int>> meshMaterials;  // per mesh, per submesh: into materials, or -1
    std::vector<MaterialData> materials;
    std::vector<services::DecodedImage> textures;  // RGBA8
    std::vector<ModelNode> nodes;
    std::vector<Skin> skins;
    std::vector<AnimationClip> animations;

    bool empty() const { return meshes.empty() && nodes.empty(); }
};

}  // namespace assets
