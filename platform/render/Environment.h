#pragma once
// A scene's own ambient light and fog, authored on any object of it: while one is enabled on an
// active object, the window draws with it instead of RenderSettings::current (with the first made,
// if there are several). Its fields are RenderSettings' own, with the same defaults.
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/render/RenderSettings.h"

namespace render {

class Environment final : public engine::Component {
    POUNCE_COMPONENT(Environment)
  public:
    engine::Vec3 ambientLight = RenderSettings{}.ambientLight;
    bool fog = RenderSettings{}.fog;
    engine::Vec3 fogColor = RenderSettings{}.fogColor;
    float fogStartDistance = RenderSettings{}.fogStartDistance;
    float fogEndDistance = RenderSettings{}.fogEndDistance;

    RenderSettings settings() const {
        return {ambientLight, fog, fogColor, fogStartDistance, fogEndDistance};
    }

    // What a frame of `engine`'s scene is drawn with: its environment's settings, or the current.
    static RenderSettings Of(const engine::Engine& engine);
};

}  // namespace render
