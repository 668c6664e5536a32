#pragma once
// Scene-wide light and fog, the same for every camera. Colours are as they show on screen (sRGB);
// the renderer lights in linear light. `current` is what the window draws with; game code sets it
// as a level starts.
#include "platform/engine/Math.h"

namespace render {

struct RenderSettings {
    engine::Vec3 ambientLight{0.25f, 0.27f, 0.3f};
    bool fog = true;
    engine::Vec3 fogColor{0.53f, 0.71f, 0.89f};
    float fogStartDistance = 40.0f;  // metres from the camera: clear before, all fog after the end
    float fogEndDistance = 150.0f;

    static RenderSettings current;
};

inline RenderSettings RenderSettings::current{};

}  // namespace render
