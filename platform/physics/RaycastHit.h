#pragma once
// The nearest (or one of all) surfaces a ray cast met, and a ray of a bundle cast together.
#include "platform/engine/Math.h"

namespace physics {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
    engine::Vec3 point{0.0f};
    engine::Vec3 normal{0.0f};
    float distance = 0.0f;
};

// One ray of several cast together: from `origin` along `direction` for at most `maxDistance`.
struct RayQuery {
    engine::Vec3 origin{0.0f};
    engine::Vec3 direction{0.0f};
    float maxDistance = 0.0f;
};

}  // namespace physics
