#pragma once
// The directional light's view for the shadow map: an orthographic box around the camera's view
// out to `reach` metres (a sphere around that slice, so turning the camera never resizes it),
// stretched back toward the light so casters outside the view still throw their shadows into it,
// and moved only in steps of whole texels of the map (along the light as well as across it), so
// standing shadows do not crawl as the camera moves, and a camera that moves or turns within a
// step keeps the same box: the still casters' depth is drawn again only once a step is crossed.
#include "platform/engine/Math.h"

namespace render {
class Camera;
}

namespace desktop {

// What the box needs of a camera.
struct ShadowCamera {
    engine::Vec3 position{0.0f};
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float aspect = 1.0f;
    float nearClipPlane = 0.3f;

    static ShadowCamera Of(const render::Camera& camera);
};

class ShadowBox {
  public:
    static constexpr float kReach = 60.0f;
    // How far behind the view a caster may stand.
    static constexpr float kCasterReach = 100.0f;
    // The box moves in steps of its width over this: 9.4 m for the 60 m reach of a 60 degree view,
    // for texels 7% wider than those of a box that follows the camera texel by texel.
    static constexpr float kStepsAcross = 16.0f;

    // World to the light's clip space (-1..1 on every axis) for a light shining along `direction`.
    static engine::Mat4 Fit(const ShadowCamera& camera, const engine::Vec3& direction, int resolution,
                            float reach = kReach);
};

}  // namespace desktop
