/*
 * Ends the player's control on the "OnDead" message and passes the game over on to a component
 * found by its type's name, through its registered operation. `reported_` lets this happen once
 * per component.
 */
#include "platform/kits/weapons/PlayerDead.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/weapons/MouseLock.h"
#include "platform/kits/weapons/PlayerController.h"
#include "platform/services/Services.h"

namespace kits::weapons {

const engine::ComponentType& PlayerDead::StaticType() {
    static const auto type = engine::TypeBuilder<PlayerDead>("PlayerDead")
                                 .Field("gameOverComponent", &PlayerDead::gameOverComponent)
                                 .Field("gameOverOperation", &PlayerDead::gameOverOperation)
                                 .Message("OnDead", &PlayerDead::OnDead)
                                 .Build();
    return type;
}

void PlayerDead::OnDead(engine::Ref<engine::GameObject> /*killer*/) {
    if (reported_) return;
    reported_ = true;
    // Turned off before the mouse is freed: an active controller with `lockMouse` would lock it
    // again in its next Update.
    if (auto* player = gameObject().GetComponent<PlayerController>()) player->active = false;
    MouseLock::SetLocked(false);
    // The game's types lie above this kit: its score manager is found by its type's name.
    engine::Component* receiver = nullptr;
    for (engine::Component* candidate : gameObject().engine().FindObjectsOfType<engine::Component>()) {
        if (candidate->TypeName() == gameOverComponent) {
            receiver = candidate;
            break;
        }
    }
    const engine::OperationBinding* operation =
        receiver != nullptr ? receiver->Type().FindOperation(gameOverOperation) : nullptr;
    // A missing receiver and a missing operation both end here, and so does an operation that
    // takes an int. `reported_` stays set, so a later message does not try again.
    if (operation == nullptr || operation->takesInt) {
        services::LogError("PlayerDead on '" + gameObject().Path() + "': no " + gameOverComponent + "." +
                           gameOverOperation + "() in the scene to report the game over to");
        return;
    }
    operation->call(*receiver, 0);
}

}  // namespace kits::weapons
