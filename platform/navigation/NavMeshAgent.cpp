/*
 * Ties an agent to the navigation world of its engine and leaves the walking to that world.
 * Enabling repairs the authored values, looks up the world and attaches; disabling detaches and
 * forgets it. Requests made in between are passed on, and without a world they return false or do
 * nothing.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/navigation/NavWorld.h"
#include "platform/navigation/SaneValue.h"

namespace navigation {

const engine::ComponentType& NavMeshAgent::StaticType() {
    // Built on the first call and kept for the rest of the run.
    static const auto type = engine::TypeBuilder<NavMeshAgent>("NavMeshAgent")
                                 .Field("speed", &NavMeshAgent::speed)
                                 .Field("angularSpeed", &NavMeshAgent::angularSpeed)
                                 .Field("acceleration", &NavMeshAgent::acceleration)
                                 .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
                                 .Field("baseOffset", &NavMeshAgent::baseOffset)
                                 .Field("radius", &NavMeshAgent::radius)
                                 .Field("height", &NavMeshAgent::height)
                                 .Field("isStopped", &NavMeshAgent::isStopped)
                                 .Operation("ResetPath", &NavMeshAgent::ResetPath)
                                 .Build();
    return type;
}

void NavMeshAgent::OnEnable() {
    const std::string owner = Owner();
    constexpr float kHuge = 1.0e4f;
    // The values are put right before Attach, so the world does not meet a bad one. Radius and
    // height do not pass Zero::Allowed as the others do, and baseOffset is not checked at all.
    KeepInRange(owner, "radius", radius, kDefaultRadius, kHuge);
    KeepInRange(owner, "height", height, kDefaultHeight, kHuge);
    KeepInRange(owner, "speed", speed, kDefaultSpeed, kHuge, Zero::Allowed);
    KeepInRange(owner, "angularSpeed", angularSpeed, kDefaultAngularSpeed, 1.0e6f, Zero::Allowed);
    KeepInRange(owner, "acceleration", acceleration, kDefaultAcceleration, kHuge, Zero::Allowed);
    KeepInRange(owner, "stoppingDistance", stoppingDistance, 0.0f, kHuge, Zero::Allowed);
    world_ = NavWorld::Of(gameObject().engine());
    if (world_ == nullptr) {
        engine::LogEngineError(owner + ": the engine has no navigation world; the agent stays where it is");
        return;
    }
    world_->Attach(*this);
}

std::string NavMeshAgent::Owner() const {
    return "NavMeshAgent on '" + gameObject().Path() + "'";
}

void NavMeshAgent::OnDisable() {
    // Null when enabling found no world, so there is nothing to detach from.
    if (world_ != nullptr) world_->Detach(*this);
    // Cleared so that later requests fail until the agent is enabled again.
    world_ = nullptr;
}

bool NavMeshAgent::SetDestination(const engine::Vec3& target) {
    return world_ != nullptr && world_->RequestDestination(*this, target);
}

bool NavMeshAgent::Warp(const engine::Vec3& position) {
    return world_ != nullptr && world_->Warp(*this, position);
}

void NavMeshAgent::ResetPath() {
    if (world_ != nullptr) world_->StopMoving(*this);
}

}  // namespace navigation
