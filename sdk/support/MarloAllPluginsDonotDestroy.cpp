/*
 * Hands its game object to the engine's DontDestroyOnLoad in Start, so before Start runs the
 * object has no such protection.
 */
#include "sdk/support/MarloAllPluginsDonotDestroy.h"

#include "platform/engine/Engine.h"

const engine::ComponentType& MarloAllPluginsDonotDestroy::StaticType() {
    static const auto type =
        engine::TypeBuilder<MarloAllPluginsDonotDestroy>("MarloAllPluginsDonotDestroy").Build();
    return type;
}

void MarloAllPluginsDonotDestroy::Start() {
    gameObject().engine().DontDestroyOnLoad(gameObject());
}
