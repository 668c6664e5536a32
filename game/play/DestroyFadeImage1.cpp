/*
 * Deactivates the object when FadedOut holds, then schedules Rearm by its registered name.
 */
#include "game/play/DestroyFadeImage1.h"

#include "game/play/FadedOut.h"
#include "platform/engine/GameObject.h"

namespace game {

const engine::ComponentType& DestroyFadeImage1::StaticType() {
    static const auto type = engine::TypeBuilder<DestroyFadeImage1>("DestroyFadeImage1")
                                 .Operation("Rearm", &DestroyFadeImage1::Rearm)
                                 .Build();
    return type;
}

void DestroyFadeImage1::Update() {
    if (!flag_ || !FadedOut(gameObject())) return;
    flag_ = false;
    gameObject().SetActive(false);
    // Until Rearm runs, an object shown again while still transparent is not hidden at once.
    Invoke("Rearm", 1.0);
}

}  // namespace game
