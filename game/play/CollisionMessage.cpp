/*
 * Start looks up the top of the hierarchy once, and each later contact is wrapped with the limb's
 * own object and sent there as a shared, read-only message.
 */
#include "game/play/CollisionMessage.h"

#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/kits/character/RagdollCollision.h"

namespace game {

const engine::ComponentType& CollisionMessage::StaticType() {
    static const auto type = engine::TypeBuilder<CollisionMessage>("CollisionMessage").Build();
    return type;
}

void CollisionMessage::Start() {
    root = &transform().root().gameObject();
}

void CollisionMessage::OnCollisionEnter(const physics::Collision& collision) {
    engine::GameObject* target = root.Get();
    // A contact that arrives while root is unset is dropped.
    if (target == nullptr) return;
    target->SendMessage("OnRagdollCollisionEnter",
                        std::make_shared<const kits::character::RagdollCollision>(gameObject(), collision));
}

}  // namespace game
