/*
 * Copies one contact and works out its relative speed once, so receivers read a stored number.
 */
#include "platform/kits/character/RagdollCollision.h"

#include <glm/geometric.hpp>

#include "platform/engine/GameObject.h"

namespace kits::character {

RagdollCollision::RagdollCollision(engine::GameObject& sender, const physics::Collision& collision)
    : sender_(&sender), collision_(collision), impactForce_(glm::length(collision.relativeVelocity)) {}

}  // namespace kits::character
