/*
 * Works out the image's alpha afresh from two stored values, the alpha read in Awake and the time
 * since the last enabling, so no frame builds on the alpha written before.
 */
#include "platform/ui/ImageFade.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

namespace ui {

const engine::ComponentType& ImageFade::StaticType() {
    static const auto type =
        engine::TypeBuilder<ImageFade>("ImageFade").Field("duration", &ImageFade::duration).Build();
    return type;
}

void ImageFade::Awake() {
    if (const Image* image = gameObject().GetComponent<Image>()) startAlpha_ = image->color.a;
}

void ImageFade::OnEnable() {
    elapsed_ = 0.0;
    ApplyAlpha();
}

void ImageFade::Update() {
    elapsed_ += gameObject().engine().clock().deltaTime;
    ApplyAlpha();
}

void ImageFade::ApplyAlpha() {
    Image* image = gameObject().GetComponent<Image>();
    if (image == nullptr) return;
    // One second into a 2 second fade leaves 1 - 1/2, half the starting alpha; the clamp holds
    // zero once the time is past.
    const double left = duration > 0.0f ? std::clamp(1.0 - elapsed_ / duration, 0.0, 1.0) : 0.0;
    image->color.a = static_cast<float>(startAlpha_ * left);
}

}  // namespace ui
