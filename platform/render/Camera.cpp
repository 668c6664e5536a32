/*
 * Turns a transform, a field of view and a picture size into OpenGL matrices, and maps between
 * picture points and the world. The point conversions work directly in the camera's own frame, +Z
 * ahead, without the matrices. Both ways share the same half-angle tangent and aspect, so they
 * must change together.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace render {

const engine::ComponentType& Camera::StaticType() {
    static const auto type = engine::TypeBuilder<Camera>("Camera")
                                 .Field("fieldOfView", &Camera::fieldOfView)
                                 .Field("nearClipPlane", &Camera::nearClipPlane)
                                 .Field("farClipPlane", &Camera::farClipPlane)
                                 .Field("depth", &Camera::depth)
                                 .Field("clearColor", &Camera::clearColor)
                                 .Build();
    return type;
}

Camera* Camera::main(const engine::Engine& engine) {
    Camera* best = nullptr;
    for (Camera* camera : engine.FindObjectsOfType<Camera>()) {
        // Disabled cameras are skipped here; the strict comparison below keeps the earlier one
        // found when depths are equal.
        if (!camera->enabled()) continue;
        if (best == nullptr || camera->depth > best->depth) best = camera;
    }
    return best;
}

void Camera::SetPixelSize(int width, int height) {
    // At least one pixel each way, as aspect() and ScreenPointToRay divide by these.
    pixelWidth_ = std::max(width, 1);
    pixelHeight_ = std::max(height, 1);
}

engine::Mat4 Camera::worldToCameraMatrix() const {
    const engine::Transform& t = transform();
    // Unit scale keeps the object's own scale from stretching the view.
    const engine::Mat4 cameraToWorld = engine::ComposeTrs(t.position(), t.rotation(), engine::kVec3One);
    // The engine looks down +Z, OpenGL's view space down -Z: mirror Z to keep X right and Y up.
    return glm::scale(engine::Mat4(1.0f), engine::Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

engine::Mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ViewportPointToRay(const engine::Vec2& viewport) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point one unit ahead of the camera: at 60 degrees and 1280 by 720, viewport (1, 0.5) gives
    // about (1.03, 0, 1).
    const engine::Vec3 local((2.0f * viewport.x - 1.0f) * tanHalf * aspect(),
                             (2.0f * viewport.y - 1.0f) * tanHalf, 1.0f);
    const engine::Transform& t = transform();
    const engine::Vec3 along = t.rotation() * local;
    // Before normalizing, `along` reaches exactly 1 forward, so multiplying by nearClipPlane lands
    // on the near plane even for slanted rays.
    return {t.position() + along * nearClipPlane, glm::normalize(along)};
}

Ray Camera::ScreenPointToRay(const engine::Vec2& pixel) const {
    return ViewportPointToRay(
        {pixel.x / static_cast<float>(pixelWidth_), pixel.y / static_cast<float>(pixelHeight_)});
}

engine::Vec3 Camera::WorldToScreenPoint(const engine::Vec3& world) const {
    const engine::Transform& t = transform();
    const engine::Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    // Avoids dividing by zero or mirroring points behind the camera; the negated test also catches
    // NaN.
    if (!(local.z > 0.0f)) return {0.0f, 0.0f, local.z};
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float x = 0.5f + 0.5f * local.x / (local.z * tanHalf * aspect());
    const float y = 0.5f + 0.5f * local.y / (local.z * tanHalf);
    return {x * static_cast<float>(pixelWidth_), y * static_cast<float>(pixelHeight_), local.z};
}

}  // namespace render
