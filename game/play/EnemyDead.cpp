/*
 * Handles OnDead by checking the killer for a PlayerManager and passing ScoreAdd to the scene's
 * GameManager, which counts the kill as well.
 */
#include "game/play/EnemyDead.h"

#include "game/play/GameManager.h"
#include "game/play/PlayerManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"

namespace game {

const engine::ComponentType& EnemyDead::StaticType() {
    static const auto type = engine::TypeBuilder<EnemyDead>("EnemyDead")
                                 .Field("ScoreAdd", &EnemyDead::ScoreAdd)
                                 .Message("OnDead", &EnemyDead::OnDead)
                                 .Build();
    return type;
}

void EnemyDead::OnDead(engine::Ref<engine::GameObject> killer) {
    const engine::GameObject* by = killer.Get();
    // A death with no killer earns nothing and is not logged.
    if (by == nullptr || by->GetComponent<PlayerManager>() == nullptr) return;
    if (GameManager* score = gameObject().engine().FindObjectOfType<GameManager>())
        return score->AddScore(ScoreAdd);
    // Reached only for a player's kill, since the credited case has returned above.
    services::LogError("EnemyDead on '" + gameObject().Path() + "': no GameManager to credit the kill to");
}

}  // namespace game
