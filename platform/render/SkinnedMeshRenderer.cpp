#include "platform/render/SkinnedMeshRenderer.h"

namespace render {

const engine::ComponentType& SkinnedMeshRenderer::StaticType() {
    static const auto type = engine::TypeBuilder<SkinnedMeshRenderer>("SkinnedMeshRenderer")
                                 .Field("castShadows", &SkinnedMeshRenderer::castShadows)
                                 .Build();
    return type;
}

}  // namespace render
