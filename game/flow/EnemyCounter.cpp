/*
 * Counts a level's enemies down and reports the win to the GameStat on the same object. BeginCount
 * loads the authored number and arms completeFlag_; Update then shows the remaining number each
 * frame and fires the win when it reaches 0. TotalEnemies is public and is lowered from outside
 * this class.
 */
#include "game/flow/EnemyCounter.h"

#include <string>

#include "game/flow/GameStat.h"
#include "game/flow/SavedProgress.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"

const engine::ComponentType& EnemyCounter::StaticType() {
    using E = EnemyCounter;
    static const auto type = engine::TypeBuilder<E>("EnemyCounter")
                                 .Field("NumberOfEnemies", &E::NumberOfEnemies)
                                 .Field("TotalEnemies", &E::TotalEnemies)
                                 .Field("RemainingEnemies", &E::RemainingEnemies)
                                 .Build();
    return type;
}

// Reads the authored number afresh, so it stays the same while TotalEnemies falls; GameStat bases
// the reward on it after the last enemy is gone.
int32_t EnemyCounter::LevelEnemies() const {
    const int32_t level = SavedProgress::Get(SavedProgress::kLevelNum);
    if (level < 0 || static_cast<std::size_t>(level) >= NumberOfEnemies.size()) return 0;
    return NumberOfEnemies[level];
}

void EnemyCounter::BeginCount() {
    // A second run would restore the full count after enemies had died and arm the win again.
    if (counting_) return;
    counting_ = true;
    const int32_t level = SavedProgress::Get(SavedProgress::kLevelNum);
    if (level < 0 || static_cast<std::size_t>(level) >= NumberOfEnemies.size()) {
        // Without a count the level cannot be won by its enemies; winning it at once instead
        // would pay for nothing done.
        services::LogError("EnemyCounter on '" + gameObject().Path() + "': no enemy count for level " +
                           std::to_string(level) + " in NumberOfEnemies (" +
                           std::to_string(NumberOfEnemies.size()) + " entries)");
        return;
    }
    TotalEnemies = NumberOfEnemies[level];
    completeFlag_ = true;
}

void EnemyCounter::Start() {
    BeginCount();
}

void EnemyCounter::Update() {
    if (RemainingEnemies) RemainingEnemies->text = std::to_string(TotalEnemies);
    // Zero alone is not enough: a level with no authored count may also read 0, but its flag was
    // never set. Clearing the flag before the call keeps later frames at 0 from winning again.
    if (TotalEnemies != 0 || !completeFlag_) return;
    completeFlag_ = false;
    if (auto* level = gameObject().GetComponent<GameStat>()) level->CompleteFun();
}
