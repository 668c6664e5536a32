#pragma once
// What OnCollisionEnter and OnCollisionExit receive: the other side of a contact.
#include <array>

#include "platform/engine/Math.h"

namespace engine {
class GameObject;
}

namespace physics {

class Collider;
class Rigidbody;

struct ContactPoint {
    engine::Vec3 point{0.0f};   // in the world, on the other collider's surface
    engine::Vec3 normal{0.0f};  // in the world, from the other collider towards this one
    float separation = 0.0f;    // negative while the two overlap
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the body the other collider belongs to, if any
    // The other side's velocity minus this side's, at the start of the step that made the
    // contact: a ball that falls onto a floor at 5 m/s reads (0, 5, 0). Zero in an exit record.
    engine::Vec3 relativeVelocity{0.0f};
    std::array<ContactPoint, kMaxContacts> contacts{};
    int contactCount = 0;

    engine::GameObject& gameObject() const;
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
};

}  // namespace physics
