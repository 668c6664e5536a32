/*
 * Looks the image up on each call, so callers can poll it while the alpha changes.
 */
#include "game/play/FadedOut.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

namespace game {

bool FadedOut(const engine::GameObject& object) {
    const ui::Image* image = object.GetComponent<ui::Image>();
    return image != nullptr && image->color.a <= 0.0f;
}

}  // namespace game
