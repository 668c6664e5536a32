/*
 * Turns a collision into messages by name, so this object needs no knowledge of the health
 * component that receives them.
 */
#include "game/play/ObjectDamage.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace game {

const engine::ComponentType& ObjectDamage::StaticType() {
    static const auto type = engine::TypeBuilder<ObjectDamage>("ObjectDamage")
                                 .Field("damage", &ObjectDamage::damage)
                                 .Field("activateRagdoll", &ObjectDamage::activateRagdoll)
                                 .Build();
    return type;
}

void ObjectDamage::OnCollisionEnter(const physics::Collision& collision) {
    if (collision.collider == nullptr) return;
    const engine::GameObject& other = collision.collider->gameObject();
    if (!other.CompareTag("Player") && !other.CompareTag("Enemy")) return;
    // The tag is tested on the collider's own object, but the messages go to the top of its
    // hierarchy, so a tagged limb passes the hit to the whole character.
    engine::GameObject& root = collision.collider->transform().root().gameObject();
    root.SendMessage("TakeDamage", damage);
    if (activateRagdoll) root.SendMessage("ActivateRagdoll");
}

}  // namespace game
