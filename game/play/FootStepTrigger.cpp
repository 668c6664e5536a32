/*
 * Follows the touched collider to its renderer, then to one material, then to a name, which goes
 * to the root object as StepOnMesh. A missing link ends the chain and no message is sent.
 */
#include "game/play/FootStepTrigger.h"

#include <algorithm>
#include <cstddef>

#include "game/play/FootStepHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace game {

const engine::ComponentType& FootStepTrigger::StaticType() {
    static const auto type = engine::TypeBuilder<FootStepTrigger>("FootStepTrigger").Build();
    return type;
}

void FootStepTrigger::OnTriggerEnter(physics::Collider& other) {
    const engine::GameObject& ground = other.gameObject();
    // Objects tagged Player are skipped so that the hero does not count as ground.
    if (ground.CompareTag("Player")) return;
    const auto* renderer = ground.GetComponent<render::Renderer>();
    if (renderer == nullptr || renderer->materials.empty()) return;
    const auto* handler = ground.GetComponent<FootStepHandler>();
    // Ground without a handler uses its first material. With 2 materials, index -1 also names the
    // first, while 2 names none.
    const int index = handler != nullptr ? std::max(handler->material_ID(), 0) : 0;
    if (static_cast<std::size_t>(index) >= renderer->materials.size()) return;
    const render::Material* material = renderer->materials[static_cast<std::size_t>(index)].get();
    if (material == nullptr) return;
    const bool byTexture =
        handler != nullptr && handler->stepHandleType == FootStepHandler::StepHandleType::textureName;
    // A missing texture does not fall back to the material's name.
    if (byTexture && material->mainTexture == nullptr) return;
    const std::string& name = byTexture ? material->mainTexture->name : material->name;
    transform().root().gameObject().SendMessage("StepOnMesh", name);
}

}  // namespace game
