#pragma once
// Kill credit: a death the weapon kit's damage manager reports counts for the score only when the
// killer is the player's weapon holder (it carries PlayerManager).
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace game {

class EnemyDead final : public engine::Component {
    POUNCE_COMPONENT(EnemyDead)

  public:
    int ScoreAdd = 250;

    void OnDead(engine::Ref<engine::GameObject> killer);
};

}  // namespace game
