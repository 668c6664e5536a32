#pragma once
// A view into the scene from its object's transform. With the engine's conventions the camera
// looks along its transform's forward (+Z) with +Y up and +X to the right of the picture; the
// matrices it gives are OpenGL's (a right-handed view space looking down -Z, clip depth -1..1).
//
// Screen points are pixels from the bottom-left corner of the picture, viewport points 0..1 from
// the same corner. The front end tells the camera the picture's size in pixels each frame.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Ray.h"

namespace engine {
class Engine;
}

namespace render {

class Camera final : public engine::Component {
    POUNCE_COMPONENT(Camera)
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;                                  // the greatest depth is the main camera
    engine::Vec4 clearColor{0.53f, 0.71f, 0.89f, 1.0f};  // the sky

    // The enabled camera on an active object with the greatest depth; the first made wins a tie.
    static Camera* main(const engine::Engine& engine);

    void SetPixelSize(int width, int height);
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    float aspect() const { return static_cast<float>(pixelWidth_) / static_cast<float>(pixelHeight_); }

    engine::Mat4 worldToCameraMatrix() const;
    engine::Mat4 projectionMatrix() const;

    // Rays start on the near plane and run away from the camera through the point.
    Ray ViewportPointToRay(const engine::Vec2& viewport) const;
    Ray ScreenPointToRay(const engine::Vec2& pixel) const;
    // Where a point of the world falls on the picture: x and y in pixels, z its distance ahead of
    // the camera along its forward axis (0 or less behind it, where x and y mean nothing).
    engine::Vec3 WorldToScreenPoint(const engine::Vec3& world) const;

  private:
    int pixelWidth_ = 1280;
    int pixelHeight_ = 720;
};

}  // namespace render
