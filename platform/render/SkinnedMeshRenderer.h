#pragma once
// Draws a skinned mesh: its joints follow `bones` (one transform per joint index of the mesh),
// under `rootBone`. Until posing exists it draws the mesh in its bind pose at its object.
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"

namespace render {

class SkinnedMeshRenderer final : public Renderer {
    POUNCE_COMPONENT(SkinnedMeshRenderer)
  public:
    std::vector<engine::Transform*> bones;
    engine::Transform* rootBone = nullptr;
};

}  // namespace render
