/*
 * Switches off the renderer on its own object at start; an object without one is left as it is.
 */
#include "game/play/Spawner.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Renderer.h"

namespace game {

const engine::ComponentType& Spawner::StaticType() {
    static const auto type = engine::TypeBuilder<Spawner>("Spawner").Build();
    return type;
}

void Spawner::Start() {
    if (auto* renderer = gameObject().GetComponent<render::Renderer>()) renderer->SetEnabled(false);
}

}  // namespace game
