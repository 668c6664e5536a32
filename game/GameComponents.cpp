/*
 * Adds the component types of MenuScript and SplashScript to the registry the caller passes in.
 */
#include "game/GameComponents.h"

#include "game/flow/MenuScript.h"
#include "game/flow/SplashScript.h"

namespace game {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Add(MenuScript::StaticType());
    registry.Add(SplashScript::StaticType());
}

}  // namespace game
