/*
 * Polls FadedOut and then deactivates the object; flag_ is cleared first, so showing the object
 * again does not hide it a second time.
 */
#include "game/play/DestroyFadeImage.h"

#include "game/play/FadedOut.h"
#include "platform/engine/GameObject.h"

namespace game {

const engine::ComponentType& DestroyFadeImage::StaticType() {
    static const auto type = engine::TypeBuilder<DestroyFadeImage>("DestroyFadeImage").Build();
    return type;
}

void DestroyFadeImage::Update() {
    if (!flag_ || !FadedOut(gameObject())) return;
    flag_ = false;
    gameObject().SetActive(false);
}

}  // namespace game
