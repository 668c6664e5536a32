#pragma once
// Fades the UI image on its object from its authored alpha to nothing over `duration` seconds of
// scaled game time, starting each time the object is shown: a level's opening fade from black.
// A paused clock holds the fade. Hiding the faded object is left to whoever shows it again.
#include "platform/engine/Component.h"

namespace ui {

class ImageFade : public engine::Component {
    POUNCE_COMPONENT(ImageFade)

  public:
    float duration = 1.0f;  // seconds; 0 or less clears the image at once

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void ApplyAlpha();

    float startAlpha_ = 1.0f;  // the image's alpha as authored, restored on every showing
    double elapsed_ = 0.0;
};

}  // namespace ui
