#pragma once
// The scene's directional light: it shines along its transform's forward.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace render {

class Light final : public engine::Component {
    POUNCE_COMPONENT(Light)
  public:
    engine::Vec3 color{1.0f};
    float intensity = 1.0f;
    bool shadows = true;

    engine::Vec3 direction() const;
};

}  // namespace render
