/*
 * Adds the type descriptions of the five flow components to the registry passed in, taking each
 * from its class's StaticType.
 */
#include "game/flow/FlowComponents.h"

#include "game/flow/CutSceneScript.h"
#include "game/flow/EnemyCounter.h"
#include "game/flow/GameStat.h"
#include "game/flow/MenuScript.h"
#include "game/flow/SplashScript.h"

namespace game {

void RegisterFlowComponents(engine::ComponentRegistry& registry) {
    registry.Add(CutSceneScript::StaticType());
    registry.Add(EnemyCounter::StaticType());
    registry.Add(GameStat::StaticType());
    registry.Add(MenuScript::StaticType());
    registry.Add(SplashScript::StaticType());
}

}  // namespace game
