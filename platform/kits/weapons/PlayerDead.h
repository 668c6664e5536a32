#pragma once
// The hero's death as the weapon kit sees it: on "OnDead" it turns the player's controller off,
// frees the mouse and calls the operation `gameOverOperation` of the first component of type
// `gameOverComponent` in the scene (the game's score manager, "GameManager"), once.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
}

namespace kits::weapons {

class PlayerDead final : public engine::Component {
    POUNCE_COMPONENT(PlayerDead)

  public:
    std::string gameOverComponent = "GameManager";
    std::string gameOverOperation = "GameOver";

    void OnDead(engine::Ref<engine::GameObject> killer);

  private:
    bool reported_ = false;
};

}  // namespace kits::weapons
