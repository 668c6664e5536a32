#include "platform/desktop/ShadowBox.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace desktop {

ShadowCamera ShadowCamera::Of(const render::Camera& camera) {
    return {camera.transform().position(), camera.transform().rotation(), camera.fieldOfView, camera.aspect(),
            camera.nearClipPlane};
}

engine::Mat4 ShadowBox::Fit(const ShadowCamera& camera, const engine::Vec3& direction, int resolution,
                            float reach) {
    using engine::Vec3;
    // The sphere around the view between the near plane and `reach`, in the camera's own frame
    // (looking along +Z): its centre lies on the axis, where the near and far corners are equally
    // far from it.
    const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float tanX = tanY * camera.aspect;
    const float cornerSlope = tanX * tanX + tanY * tanY;  // squared corner offset per metre of depth
    const float nearZ = camera.nearClipPlane;
    const float farZ = std::max(reach, nearZ + 1e-3f);
    const float centreZ = std::min(farZ, (farZ + nearZ) * 0.5f * (1.0f + cornerSlope));
    const float radius =
        std::sqrt(std::max((farZ - centreZ) * (farZ - centreZ) + farZ * farZ * cornerSlope,
                           (centreZ - nearZ) * (centreZ - nearZ) + nearZ * nearZ * cornerSlope));
    const Vec3 centre = camera.position + camera.rotation * Vec3(0.0f, 0.0f, centreZ);

    const Vec3 along = glm::normalize(direction);
    const Vec3 up = std::abs(along.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
    const engine::Mat4 lightView = glm::lookAt(Vec3(0.0f), along, up);
    Vec3 inLight(lightView * engine::Vec4(centre, 1.0f));
    const float texel = 2.0f * radius / static_cast<float>(std::max(resolution, 1));
    // Along the light too, so that a camera standing still, or moving less than a texel, keeps
    // the very same box, and the still casters' depth can be kept.
    inLight = glm::floor(inLight / texel) * texel;
    const engine::Mat4 projection =
        glm::ortho(inLight.x - radius, inLight.x + radius, inLight.y - radius, inLight.y + radius,
                   -inLight.z - radius - kCasterReach, -inLight.z + radius);
    return projection * lightView;
}

}  // namespace desktop
