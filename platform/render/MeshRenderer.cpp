/*
 * Lists the fields a scene can author on a static mesh renderer, all inherited from Renderer.
 * RenderAssets.h must be included here, since it teaches the builder to read mesh and material
 * references.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderAssets.h"

namespace render {

const engine::ComponentType& MeshRenderer::StaticType() {
    static const auto type = engine::TypeBuilder<MeshRenderer>("MeshRenderer")
                                 .Field("mesh", &MeshRenderer::mesh)
                                 .Field("materials", &MeshRenderer::materials)
                                 .Field("castShadows", &MeshRenderer::castShadows)
                                 .Build();
    return type;
}

}  // namespace render
