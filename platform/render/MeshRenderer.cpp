#include "platform/render/MeshRenderer.h"

namespace render {

const engine::ComponentType& MeshRenderer::StaticType() {
    static const auto type = engine::TypeBuilder<MeshRenderer>("MeshRenderer")
                                 .Field("castShadows", &MeshRenderer::castShadows)
                                 .Build();
    return type;
}

}  // namespace render
