/*
 * Casts a ray in each physics step and logs only when it hits; a miss writes nothing.
 */
#include "game/play/Raycast.h"

#include <string>

#include "platform/engine/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/services/Services.h"

namespace game {

const engine::ComponentType& Raycast::StaticType() {
    static const auto type = engine::TypeBuilder<Raycast>("Raycast").Build();
    return type;
}

void Raycast::FixedUpdate() {
    constexpr float kReach = 1000.0f;
    // The direction is fixed in world space, so turning the object does not turn the ray.
    if (const auto hit = physics::Physics::Raycast(transform().position(), {0.0f, 0.0f, 1.0f}, kReach))
        services::LogInfo("Found an object - distance: " + std::to_string(hit->distance));
}

}  // namespace game
