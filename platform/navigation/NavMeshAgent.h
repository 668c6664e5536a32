#pragma once
// An object that walks the navigation mesh of its engine's NavWorld: it follows a path to its
// destination, steers around other agents (DetourCrowd) and moves its transform there, standing
// `baseOffset` above the mesh and turning toward its motion. Moving the transform by other means
// does not move the agent: Warp does.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace navigation {

class NavWorld;

class NavMeshAgent final : public engine::Component {
    POUNCE_COMPONENT(NavMeshAgent)

  public:
    static constexpr float kDefaultSpeed = 3.5f;
    static constexpr float kDefaultAngularSpeed = 120.0f;
    static constexpr float kDefaultAcceleration = 8.0f;
    static constexpr float kDefaultRadius = 0.5f;
    static constexpr float kDefaultHeight = 2.0f;

    // Authored; read again every frame, so code may change them at any time. Out-of-range values
    // are reported and replaced by the defaults when the agent is enabled.
    float speed = kDefaultSpeed;                // top speed, metres per second
    float angularSpeed = kDefaultAngularSpeed;  // how fast it turns toward its motion, degrees per second
    float acceleration = kDefaultAcceleration;  // metres per second squared
    float stoppingDistance = 0.0f;              // it halts this far, along the path, from its destination
    float baseOffset = 0.0f;                    // the transform's height above the mesh
    float radius = kDefaultRadius;              // for keeping clear of other agents
    float height = kDefaultHeight;
    bool isStopped = false;  // holds the agent on its path; clearing it walks on

    // Asks for a path to the point of the mesh nearest `target`: the path is computed in the next
    // frame's navigation step (pathPending until then). When that point cannot be reached, the
    // path ends in the reachable polygon Detour finds nearest it. False when the agent is not on
    // a mesh or no mesh lies within 10 m.
    bool SetDestination(const engine::Vec3& target);
    // Puts the agent at the point of the mesh nearest `position`, without a path. False when no
    // mesh is near or the agent is disabled.
    bool Warp(const engine::Vec3& position);
    // Drops the path; the agent slows to a halt.
    void ResetPath();

    // Path length left to the destination: infinite while the path is pending, 0 without a path.
    float remainingDistance() const { return remainingDistance_; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return pathPending_; }
    engine::Vec3 velocity() const { return velocity_; }
    // Where the path leads: the point asked for on the mesh, or where a partial path ends.
    engine::Vec3 destination() const { return destination_; }
    // Whether the agent stands on a mesh (it is enabled and a mesh was near when it joined).
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavWorld;

    // How error lines name the agent.
    std::string Owner() const;

    NavWorld* world_ = nullptr;
    int crowdIndex_ = -1;
    bool hasPath_ = false;
    bool pathPending_ = false;
    bool arrived_ = false;  // within stoppingDistance: held still, the path kept
    float remainingDistance_ = 0.0f;
    engine::Vec3 velocity_{0.0f};
    engine::Vec3 destination_{0.0f};
};

}  // namespace navigation
