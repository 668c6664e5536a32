/*
 * Finds where the canvases standing in the world appear in the window, and at what scale.
 * PlaceWorldCanvases projects each through the main camera, drops those out of range or hidden,
 * and sorts the rest by depth.
 */
#include "platform/desktop/WorldCanvases.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace desktop {
namespace {

// Whether something on another layer than `layer` stands between the eye and the point.
bool Hidden(const engine::Engine& engine, const engine::Vec3& eye, const engine::Vec3& at, int layer) {
    // Without a physics world there is nothing to hit, so nothing counts as hidden.
    const physics::PhysicsWorld* world = physics::PhysicsWorld::Of(engine);
    if (world == nullptr) return false;
    const engine::Vec3 way = at - eye;
    return world->Raycast(eye, way, glm::length(way), ~physics::LayerMask::Of(layer)).has_value();
}

}  // namespace

std::vector<PlacedWorldCanvas> PlaceWorldCanvases(const engine::Engine& engine, float windowHeight) {
    std::vector<PlacedWorldCanvas> placed;
    const render::Camera* camera = render::Camera::main(engine);
    if (camera == nullptr || camera->pixelHeight() <= 0) return placed;
    const float pixels = static_cast<float>(camera->pixelHeight());
    // Window points per camera pixel: 0.5 for a 720-point window and a 1440-pixel camera.
    const float points = windowHeight / pixels;
    const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const engine::Vec3 eye = camera->transform().position();
    for (const ui::Canvas* canvas : engine.FindObjectsOfType<ui::Canvas>()) {
        if (!canvas->isActiveAndEnabled() || !canvas->inWorld()) continue;
        const engine::Vec3 at = canvas->transform().position();
        const engine::Vec3 screen = camera->WorldToScreenPoint(at);
        if (screen.z <= camera->nearClipPlane || screen.z >= camera->farClipPlane) continue;
        if (Hidden(engine, eye, at, canvas->gameObject().layer())) continue;
        // The matrix's first column is one canvas unit along x in world space, so scales of
        // parents count too.
        const float metresPerUnit = glm::length(engine::Vec3(canvas->transform().LocalToWorld()[0]));
        // At this depth the view is 2 * tanHalf * z metres tall: with 60 degrees and z = 10 about
        // 11.55, so 720 points give about 62 a metre.
        const float pointsPerMetre = windowHeight / (2.0f * tanHalf * screen.z);
        placed.push_back({canvas,
                          {screen.x * points, windowHeight - screen.y * points},
                          metresPerUnit * pointsPerMetre,
                          screen.z});
    }
    // Farthest first, so drawing in list order puts nearer canvases on top.
    std::stable_sort(
        placed.begin(), placed.end(),
        [](const PlacedWorldCanvas& a, const PlacedWorldCanvas& b) { return a.distance > b.distance; });
    return placed;
}

}  // namespace desktop
