/*
 * Holds the totals that GameUI draws: EnemyDead raises them through AddScore, and GameOver
 * switches the display by writing its Mode.
 */
#include "game/play/GameManager.h"

#include "game/play/GameUI.h"
#include "platform/engine/Engine.h"

namespace game {

const engine::ComponentType& GameManager::StaticType() {
    static const auto type = engine::TypeBuilder<GameManager>("GameManager")
                                 .Field("Score", &GameManager::Score)
                                 .Field("Killed", &GameManager::Killed)
                                 .Operation("AddScore", &GameManager::AddScore)
                                 .Operation("GameOver", &GameManager::GameOver)
                                 .Build();
    return type;
}

void GameManager::Start() {
    // Both are registered fields, so this also discards any values the scene gave them.
    Score = 0;
    Killed = 0;
}

void GameManager::AddScore(int score) {
    Score += score;
    // One call is one kill whatever the points: two calls with 250 give Score 500 and Killed 2.
    ++Killed;
}

void GameManager::GameOver() {
    if (auto* hud = gameObject().engine().FindObjectOfType<GameUI>()) hud->Mode = GameUI::kGameOver;
}

}  // namespace game
