#include "platform/render/SkinnedMeshRenderer.h"

namespace render {

const engine::ComponentType& SkinnedMeshRenderer::StaticType() {
    static const auto type = engine::TypeBuilder<SkinnedMeshRenderer>("SkinnedMeshRenderer")
                                 .Field("castShadows", &SkinnedMeshRenderer::castShadows)
                                 .Build();
    return type;
}

void SkinnedMeshRenderer::JointMatrices(std::vector<engine::Mat4>& out) const {
    out.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const engine::Mat4 world = bones[i] ? bones[i]->LocalToWorld() : engine::Mat4(1.0f);
        out[i] = i < inverseBindMatrices.size() ? world * inverseBindMatrices[i] : world;
    }
}

}  // namespace render
