/*
 * Adds this module's component types to the registry it is given. Each StaticType builds its
 * description on first use, so no earlier setup is needed here.
 */
#include "platform/render/RenderComponents.h"

#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace render {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Add(MeshRenderer::StaticType());
    registry.Add(SkinnedMeshRenderer::StaticType());
    registry.Add(Camera::StaticType());
    registry.Add(Light::StaticType());
    registry.Add(Environment::StaticType());
}

}  // namespace render
