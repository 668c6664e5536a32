#pragma once
// Fades the Image on its object from `startAlpha` to fully transparent over `duration` seconds of
// game time, from each time the object is shown: a black cut that clears, a flash that dies away.
// The rest of the colour is left as authored; a time scale of 0 holds the fade.
#include "platform/engine/Component.h"

namespace ui {

class ImageFade final : public engine::Component {
    POUNCE_COMPONENT(ImageFade)

  public:
    float duration = 1.0f;
    float startAlpha = 1.0f;

    void OnEnable() override;
    void Update() override;

  private:
    void Apply() const;
    float elapsed_ = 0.0f;
};

}  // namespace ui
