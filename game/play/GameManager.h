#pragma once
// The level's kill score for the heads-up display: points and kills credited by the enemies the
// player kills. It starts from 0 with every scene load and is never stored; the coins are apart.
#include <cstdint>

#include "platform/engine/Component.h"

namespace game {

class GameManager final : public engine::Component {
    POUNCE_COMPONENT(GameManager)

  public:
    int32_t Score = 0;
    int32_t Killed = 0;

    void Start() override;

    void AddScore(int score);
    // Puts the first heads-up display of the scene on its game-over screen.
    void GameOver();
};

}  // namespace game
