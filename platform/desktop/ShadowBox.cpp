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
    // The box moves in steps of about one kStepsAcross-th of its width, a whole number of texels,
    // so it stays put (and the still casters' depth with it) while the camera walks or turns
    // within a step; it is wider than the sphere by half a step each way, so the sphere stays
    // inside wherever in its step the camera is: half = radius + step / 2, with
    // step = stepTexels * 2 half / texels.
    const float texels = static_cast<float>(std::max(resolution, 2));
    const float stepTexels = std::clamp(std::round(texels / kStepsAcross), 1.0f, texels * 0.5f);
    const float half = radius / (1.0f - stepTexels / texels);
    const float step = stepTexels * 2.0f * half / texels;
    inLight = glm::round(inLight / step) * step;
    const engine::Mat4 projection =
        glm::ortho(inLight.x - half, inLight.x + half, inLight.y - half, inLight.y + half,
                   -inLight.z - half - kCasterReach, -inLight.z + half);
    return projection * lightView;
}

}  // namespace desktop
