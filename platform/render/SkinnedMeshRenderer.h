#pragma once
// Draws a skinned mesh: joint i of the mesh follows `bones[i]`, a transform in the scene (the
// model's node objects), bound by `inverseBindMatrices[i]`. As glTF has it, the renderer's own
// object does not place a skinned mesh: the bones do. A renderer without bones draws the mesh in
// its bind pose at its object.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"

namespace render {

class SkinnedMeshRenderer final : public Renderer {
    POUNCE_COMPONENT(SkinnedMeshRenderer)
  public:
    std::vector<engine::Transform*> bones;
    std::vector<engine::Mat4> inverseBindMatrices;  // one per bone
    engine::Transform* rootBone = nullptr;

    bool posed() const { return !bones.empty(); }
    // One world matrix per joint, bone's world matrix times its inverse bind matrix, into `out`
    // (resized; keeps its storage, so a renderer calling it every frame does not allocate). A
    // missing bone or bind matrix counts as identity.
    void JointMatrices(std::vector<engine::Mat4>& out) const;
};

}  // namespace render
