#pragma once
// Sets the level up before anything of it runs: switches on the chosen level's part of the map
// and puts the character on that level's start point, facing its way.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace game {

class SetPositionOfPlayer final : public engine::Component {
    POUNCE_COMPONENT(SetPositionOfPlayer)

  public:
    std::vector<engine::Ref<engine::GameObject>> LevelPositions;  // a start point per level
    std::vector<engine::Ref<engine::GameObject>> Levels;          // a map root per level
    engine::Ref<engine::GameObject> PlayerGorilla;

    void Awake() override;
};

}  // namespace game
