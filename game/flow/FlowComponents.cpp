#include "game/flow/FlowComponents.h"

#include "game/flow/MenuScript.h"
#include "game/flow/SplashScript.h"

namespace game {

void RegisterFlowComponents(engine::ComponentRegistry& registry) {
    registry.Add(MenuScript::StaticType());
    registry.Add(SplashScript::StaticType());
}

}  // namespace game
