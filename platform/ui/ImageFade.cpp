#include "platform/ui/ImageFade.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

namespace ui {

const engine::ComponentType& ImageFade::StaticType() {
    static const auto type = engine::TypeBuilder<ImageFade>("ImageFade")
                                 .Field("duration", &ImageFade::duration)
                                 .Field("startAlpha", &ImageFade::startAlpha)
                                 .Build();
    return type;
}

void ImageFade::OnEnable() {
    elapsed_ = 0.0f;
    Apply();
}

void ImageFade::Update() {
    elapsed_ += static_cast<float>(gameObject().engine().clock().deltaTime);
    Apply();
}

void ImageFade::Apply() const {
    Image* image = gameObject().GetComponent<Image>();
    if (image == nullptr) return;
    // A duration of 0 or less is a cut straight to transparent.
    const float left = duration > 0.0f ? std::clamp(1.0f - elapsed_ / duration, 0.0f, 1.0f) : 0.0f;
    image->color.a = startAlpha * left;
}

}  // namespace ui
