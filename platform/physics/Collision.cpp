/*
 * Reaches the other side's object through `collider`, which must not be null.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"

namespace physics {

engine::GameObject& Collision::gameObject() const {
    return collider->gameObject();
}

}  // namespace physics
