/*
 * A one-shot latch around the trigger callback: Start arms it, the first matching contact spends
 * it.
 */
#include "game/play/GorillaLand.h"

#include "platform/engine/Engine.h"
#include "platform/media/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

const engine::ComponentType& GorillaLand::StaticType() {
    static const auto type = engine::TypeBuilder<GorillaLand>("GorillaLand").Build();
    return type;
}

void GorillaLand::OnTriggerEnter(physics::Collider& other) {
    if (!flag_ || other.gameObject().name() != "Land Cube") return;
    if (auto* animator = gameObject().GetComponent<media::Animator>()) animator->SetBool("Land", true);
    // Destroys the Rigidbody component alone; the object and its animator remain.
    if (auto* body = gameObject().GetComponent<physics::Rigidbody>())
        engine::Engine::Current().Destroy(*body);
    // Cleared even if the animator or body was missing, so landed() reports the contact itself.
    flag_ = false;
}

}  // namespace game
