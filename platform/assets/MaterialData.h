#pragma once
// A model's material as the renderer will read it: the base colour and the two textures it uses.
#include <string>

#include "platform/engine/Math.h"

namespace assets {

struct MaterialData {
    std::string name;
    engine::Vec4 baseColorFactor{1.0f};
    int baseColorTexture = -1;  // into Model::textures, or -1
    int normalTexture = -1;     // into Model::textures, or -1
};

}  // namespace assets
