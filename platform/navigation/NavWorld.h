#pragma once
// The navigation of one engine: its mesh and the crowd of agents on it. Made by the composition
// root (or a test) after the engine and gone before it; it steps every agent once per frame, as
// an engine frame system, before Update. Agents find it through their engine.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshBuildSettings.h"

class dtCrowd;

namespace engine {
class Engine;
}

namespace navigation {

class NavMesh;
class NavMeshAgent;

class NavWorld {
  public:
    static constexpr int kDefaultMaxAgents = 128;

    explicit NavWorld(engine::Engine& engine, int maxAgents = kDefaultMaxAgents);
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // The world of `engine`, or nothing.
    static NavWorld* Of(const engine::Engine& engine);

    // Replaces the mesh with one built from a level's static geometry (gathered by its loader);
    // the agents on the old mesh rejoin at their places. False, with an error line, when no mesh
    // comes of it: agents then stand still until a mesh does.
    bool Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings = {});
    const NavMesh* mesh() const { return mesh_.get(); }
    // How many builds the world has taken: tells a builder whether the mesh is still its own.
    uint64_t builds() const { return builds_; }
    // Drops the mesh (a level left): the agents stand still until a mesh is built again.
    void Clear();
    const NavMeshBuildSettings& settings() const { return settings_; }

    // The point of the mesh nearest to `point` within `halfExtents` each way, or nothing.
    std::optional<engine::Vec3> NearestPoint(const engine::Vec3& point,
                                             const engine::Vec3& halfExtents) const;

    // The straight path over the mesh from the point nearest `from` to the point nearest `to`
    // (each looked for within `halfExtents`): its corners, the start first and the end last. When
    // `to` cannot be reached the path ends where the mesh comes nearest it. Empty when either end
    // is off the mesh. For planning outside the crowd (a player program); agents plan their own.
    std::vector<engine::Vec3> FindPath(const engine::Vec3& from, const engine::Vec3& to,
                                       const engine::Vec3& halfExtents) const;

    // Moves every agent by `deltaTime` seconds and writes their transforms.
    void Step(float deltaTime);

  private:
    friend class NavMeshAgent;
    struct Crowd;

    // What agents call while they are enabled.
    void Attach(NavMeshAgent& agent);
    void Detach(NavMeshAgent& agent);
    bool RequestDestination(NavMeshAgent& agent, const engine::Vec3& target);
    void StopMoving(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const engine::Vec3& position);

    bool Join(NavMeshAgent& agent, const engine::Vec3& position);
    void Leave(NavMeshAgent& agent);
    void PushParameters(NavMeshAgent& agent);
    void ReadBack(NavMeshAgent& agent, float deltaTime);
    float RemainingDistance(const NavMeshAgent& agent) const;

    engine::Engine& engine_;
    int frameSystem_ = 0;
    int maxAgents_;
    NavMeshBuildSettings settings_;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<Crowd> crowd_;
    std::vector<NavMeshAgent*> agents_;  // enabled agents of the engine, on the mesh or not
    uint64_t builds_ = 0;
};

}  // namespace navigation
