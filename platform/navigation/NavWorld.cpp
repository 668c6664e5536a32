/*
 * Runs a Detour crowd over the current mesh and keeps the agent components in step with it. Build
 * replaces mesh and crowd together, and the attached agents then try to join; an agent's
 * crowdIndex_ is its slot, negative while it is in no crowd. Each frame, Step pushes the agents'
 * fields into the crowd, updates it once, then writes positions, velocities and path state back. A
 * destination request only starts a search, whose result reaches the agent through ReadBack on a
 * later step. Agents must leave before the crowd goes, and the crowd must go before the mesh it
 * points to.
 */
#include "platform/navigation/NavWorld.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"

namespace navigation {
namespace {

// How far from the mesh an agent may stand to join it or be warped onto it.
constexpr float kPlaceExtents[3] = {2.0f, 2.0f, 2.0f};
// How far from the mesh a destination may lie: its nearest point on the mesh is used instead.
constexpr float kDestinationExtents[3] = {10.0f, 10.0f, 10.0f};
// Sizes the crowd's proximity grid; larger agents still work, with coarser neighbour queries.
constexpr float kCrowdAgentRadius = 2.0f;
// Corners of a path measured at once for remainingDistance; a longer path adds the straight line
// from the last of them.
constexpr int kMaxCorners = 256;

constexpr unsigned char kMovingFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                       DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
// A held agent (stopped, or within its stopping distance) steers nowhere but keeps its path.
constexpr unsigned char kHeldFlags = DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

// Function-local, so the list exists by the time the first world adds itself. It holds plain
// pointers and owns none: a world enters in its constructor and leaves in its destructor.
std::vector<NavWorld*>& Worlds() {
    static std::vector<NavWorld*> worlds;
    return worlds;
}

engine::Vec3 ToVec3(const float* v) {
    return {v[0], v[1], v[2]};
}

std::string Describe(const engine::Vec3& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

struct CrowdFree {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

}  // namespace

// `corners` is scratch space for RemainingDistance, three floats a corner (256 * 3 = 768),
// allocated once with the crowd rather than for each agent each frame.
struct NavWorld::Crowd {
    std::unique_ptr<dtCrowd, CrowdFree> crowd;
    dtQueryFilter filter;
    std::vector<float> corners = std::vector<float>(kMaxCorners * 3);
};

NavWorld::NavWorld(engine::Engine& engine, int maxAgents) : engine_(engine), maxAgents_(maxAgents) {
    // The callback holds `this`, so the world must stay at its address and remove the system in
    // its destructor.
    frameSystem_ = engine_.AddFrameSystem([this](double deltaTime) { Step(static_cast<float>(deltaTime)); });
    Worlds().push_back(this);
}

NavWorld::~NavWorld() {
    for (NavMeshAgent* agent : agents_) {
        Leave(*agent);
        agent->world_ = nullptr;
    }
    engine_.RemoveFrameSystem(frameSystem_);
    std::erase(Worlds(), this);
}

NavWorld* NavWorld::Of(const engine::Engine& engine) {
    const auto& worlds = Worlds();
    // Searched from the back: if an engine has two worlds, the one made last is found.
    const auto found = std::find_if(worlds.rbegin(), worlds.rend(),
                                    [&engine](const NavWorld* world) { return &world->engine_ == &engine; });
    return found != worlds.rend() ? *found : nullptr;
}

bool NavWorld::Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings) {
    Clear();
    // Counted even when the build then fails, since the earlier mesh is already gone and its
    // builder must not take a later one for its own.
    ++builds_;
    // Callers may pass unchecked settings; ones already sanitized come through unchanged and log
    // nothing.
    settings_ = settings.Sanitized("navigation");
    mesh_ = NavMesh::Build(geometry, settings_, "navigation");
    if (!mesh_) return false;
    auto crowd = std::make_unique<Crowd>();
    crowd->crowd.reset(dtAllocCrowd());
    if (!crowd->crowd || !crowd->crowd->init(maxAgents_, kCrowdAgentRadius, &mesh_->mesh())) {
        engine::LogEngineError("navigation: the crowd of " + std::to_string(maxAgents_) +
                               " agents cannot be made");
        // Without a crowd the mesh goes too, so between calls mesh_ and crowd_ are either both set
        // or both null.
        mesh_.reset();
        return false;
    }
    crowd_ = std::move(crowd);
    // The transform sits baseOffset above the mesh, so that is taken off before the search: an
    // agent at y 1.5 with an offset of 0.5 looks for the mesh around y 1.0.
    for (NavMeshAgent* agent : agents_)
        Join(*agent, agent->transform().position() - engine::Vec3(0.0f, agent->baseOffset, 0.0f));
    return true;
}

void NavWorld::Clear() {
    // removeAgent needs the crowd, so the agents leave first; they stay in agents_ and can join
    // the next mesh.
    for (NavMeshAgent* agent : agents_)
        Leave(*agent);
    crowd_.reset();
    mesh_.reset();
}

std::optional<engine::Vec3> NavWorld::NearestPoint(const engine::Vec3& point,
                                                   const engine::Vec3& halfExtents) const {
    if (!mesh_) return std::nullopt;
    const dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    const float at[3] = {point.x, point.y, point.z};
    // Detour reports success with a zero ref when no polygon lies in the box, so both are tested.
    if (dtStatusFailed(mesh_->query().findNearestPoly(at, extents, &filter, &ref, nearest)) || ref == 0)
        return std::nullopt;
    return ToVec3(nearest);
}

std::vector<engine::Vec3> NavWorld::FindPath(const engine::Vec3& from, const engine::Vec3& to,
                                             const engine::Vec3& halfExtents) const {
    if (!mesh_) return {};
    dtNavMeshQuery& query = mesh_->query();
    const dtQueryFilter filter;
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    const float start[3] = {from.x, from.y, from.z};
    const float goal[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0;
    dtPolyRef goalRef = 0;
    float startPoint[3];
    float goalPoint[3];
    if (dtStatusFailed(query.findNearestPoly(start, extents, &filter, &startRef, startPoint)) ||
        startRef == 0 || dtStatusFailed(query.findNearestPoly(goal, extents, &filter, &goalRef, goalPoint)) ||
        goalRef == 0)
        return {};
    constexpr int kMaxPolygons = 512;
    std::vector<dtPolyRef> corridor(kMaxPolygons);
    int corridorLength = 0;
    if (dtStatusFailed(query.findPath(startRef, goalRef, startPoint, goalPoint, &filter, corridor.data(),
                                      &corridorLength, kMaxPolygons)) ||
        corridorLength == 0)
        return {};
    // A partial corridor ends in the polygon nearest the goal: the path ends at its nearest point.
    float end[3] = {goalPoint[0], goalPoint[1], goalPoint[2]};
    if (corridor[corridorLength - 1] != goalRef)
        query.closestPointOnPoly(corridor[corridorLength - 1], goalPoint, end, nullptr);
    constexpr int kMaxCorners = 256;
    std::vector<float> corners(kMaxCorners * 3);
    int cornerCount = 0;
    if (dtStatusFailed(query.findStraightPath(startPoint, end, corridor.data(), corridorLength,
                                              corners.data(), nullptr, nullptr, &cornerCount, kMaxCorners)))
        return {};
    std::vector<engine::Vec3> path;
    path.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.push_back(ToVec3(&corners[static_cast<std::size_t>(i) * 3]));
    return path;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Agents joining and leaving

void NavWorld::Attach(NavMeshAgent& agent) {
    // Added to the list even if joining fails, so a later Build tries the agent again.
    agents_.push_back(&agent);
    Join(agent, agent.transform().position() - engine::Vec3(0.0f, agent.baseOffset, 0.0f));
}

void NavWorld::Detach(NavMeshAgent& agent) {
    Leave(agent);
    std::erase(agents_, &agent);
}

// Expects an agent that is in no crowd: when no mesh is near, crowdIndex_ is left as it was, and
// the test below relies on it being negative. On success the agent is moved to the mesh point
// found, raised by baseOffset.
bool NavWorld::Join(NavMeshAgent& agent, const engine::Vec3& position) {
    if (!crowd_) return false;
    const auto onMesh = NearestPoint(position, ToVec3(kPlaceExtents));
    if (onMesh) {
        const float at[3] = {onMesh->x, onMesh->y, onMesh->z};
        const dtCrowdAgentParams params{};
        agent.crowdIndex_ = crowd_->crowd->addAgent(at, &params);
    }
    if (agent.crowdIndex_ < 0) {
        engine::LogEngineError(agent.Owner() +
                               (onMesh ? ": the crowd is full (" + std::to_string(maxAgents_) + " agents)"
                                       : ": no navigation mesh near " + Describe(position)) +
                               "; the agent stays where it is");
        return false;
    }
    PushParameters(agent);
    agent.transform().SetPosition(*onMesh + engine::Vec3(0.0f, agent.baseOffset, 0.0f));
    return true;
}

// Can be repeated or called with no crowd: the slot is given back only if there is one, and the
// path state is reset either way.
void NavWorld::Leave(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0 && crowd_) crowd_->crowd->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.hasPath_ = false;
    agent.pathPending_ = false;
    agent.arrived_ = false;
    agent.remainingDistance_ = 0.0f;
    agent.velocity_ = engine::kVec3Zero;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Paths

bool NavWorld::RequestDestination(NavMeshAgent& agent, const engine::Vec3& target) {
    // A non-negative index implies a crowd, because Clear makes every agent leave before dropping
    // it; the code below relies on that.
    if (agent.crowdIndex_ < 0) return false;
    const float at[3] = {target.x, target.y, target.z};
    dtPolyRef ref = 0;
    float nearest[3];
    const dtNavMeshQuery& query = *crowd_->crowd->getNavMeshQuery();
    if (dtStatusFailed(query.findNearestPoly(at, kDestinationExtents, &crowd_->filter, &ref, nearest)) ||
        ref == 0)
        return false;
    if (!crowd_->crowd->requestMoveTarget(agent.crowdIndex_, ref, nearest)) return false;
    agent.hasPath_ = true;
    agent.pathPending_ = true;
    agent.arrived_ = false;
    agent.destination_ = ToVec3(nearest);
    // Infinity until the path is found, so that a distance of 0 is not taken for having arrived.
    agent.remainingDistance_ = std::numeric_limits<float>::infinity();
    return true;
}

void NavWorld::StopMoving(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0) return;
    crowd_->crowd->resetMoveTarget(agent.crowdIndex_);
    agent.hasPath_ = false;
    agent.pathPending_ = false;
    agent.arrived_ = false;
    agent.remainingDistance_ = 0.0f;
}

bool NavWorld::Warp(NavMeshAgent& agent, const engine::Vec3& position) {
    // Tested before leaving, so a position off the mesh costs the agent neither its slot nor its
    // path. Leaving first frees its slot, so an agent already in a full crowd still gets one; its
    // old path ends with the move.
    if (!crowd_ || !NearestPoint(position, ToVec3(kPlaceExtents))) return false;
    Leave(agent);
    return Join(agent, position);
}

// Needs an agent in the crowd with a found path, as ReadBack ensures. It measures along the
// corners, using the crowd's own few if they include the end and otherwise a fresh straight-path
// query through the corridor.
float NavWorld::RemainingDistance(const NavMeshAgent& agent) const {
    const dtCrowdAgent& crowdAgent = *crowd_->crowd->getAgent(agent.crowdIndex_);
    const dtPathCorridor& corridor = crowdAgent.corridor;
    // Near the end, the crowd's own look-ahead corners already reach it: the length is theirs.
    const int ahead = crowdAgent.ncorners;
    if (ahead > 0 && (crowdAgent.cornerFlags[ahead - 1] & DT_STRAIGHTPATH_END) != 0) {
        // From (0, 0, 0) with corners at (3, 0, 0) and (3, 0, 4) the length is 3 + 4 = 7, not the
        // direct 5.
        float length = glm::distance(ToVec3(crowdAgent.npos), ToVec3(crowdAgent.cornerVerts));
        for (int i = 1; i < ahead; ++i)
            length += glm::distance(ToVec3(crowdAgent.cornerVerts + 3 * (i - 1)),
                                    ToVec3(crowdAgent.cornerVerts + 3 * i));
        return length;
    }
    float* corners = crowd_->corners.data();
    int count = 0;
    mesh_->query().findStraightPath(crowdAgent.npos, corridor.getTarget(), corridor.getPath(),
                                    corridor.getPathCount(), corners, nullptr, nullptr, &count, kMaxCorners);
    if (count == 0) return glm::distance(ToVec3(crowdAgent.npos), ToVec3(corridor.getTarget()));
    float length = 0.0f;
    for (int i = 1; i < count; ++i)
        length += glm::distance(ToVec3(corners + 3 * (i - 1)), ToVec3(corners + 3 * i));
    // A full buffer may have been cut short before the target; if it was not, the last corner is
    // the target and this adds nothing.
    if (count == kMaxCorners)
        length += glm::distance(ToVec3(corners + 3 * (count - 1)), ToVec3(corridor.getTarget()));
    return length;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The step

void NavWorld::Step(float deltaTime) {
    if (!crowd_ || deltaTime <= 0.0f) return;
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ >= 0) PushParameters(*agent);
    }
    crowd_->crowd->update(deltaTime, nullptr);
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ >= 0) ReadBack(*agent, deltaTime);
    }
}

// The agent's fields as the crowd reads them; a held agent asks for no speed, so it slows to a
// halt at its acceleration and stays on its path.
void NavWorld::PushParameters(NavMeshAgent& agent) {
    // arrived_ comes from the previous ReadBack, so an agent is held from the step after the one
    // that brings it within its stopping distance.
    const bool held = agent.isStopped || agent.arrived_;
    dtCrowdAgentParams params{};
    params.radius = std::max(agent.radius, 0.01f);
    params.height = std::max(agent.height, 0.01f);
    params.maxAcceleration = std::max(agent.acceleration, 0.0f);
    params.maxSpeed = held ? 0.0f : std::max(agent.speed, 0.0f);
    // Both ranges grow with the agent: a radius of 0.5 looks 6 out for neighbours and walls and 15
    // along the path for shortcuts.
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = held ? kHeldFlags : kMovingFlags;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    crowd_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
}

void NavWorld::ReadBack(NavMeshAgent& agent, float deltaTime) {
    const dtCrowdAgent& crowdAgent = *crowd_->crowd->getAgent(agent.crowdIndex_);
    const unsigned char state = crowdAgent.targetState;
    agent.pathPending_ = agent.hasPath_ && (state == DT_CROWDAGENT_TARGET_REQUESTING ||
                                            state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                                            state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
    if (agent.hasPath_ && state == DT_CROWDAGENT_TARGET_FAILED) {
        agent.hasPath_ = false;
        agent.remainingDistance_ = 0.0f;
    }
    if (agent.hasPath_ && state == DT_CROWDAGENT_TARGET_VALID) {
        // A partial path ends in the reachable polygon nearest the destination: the corridor's
        // target is moved there, the crowd's own target stays where it was asked.
        agent.destination_ = ToVec3(crowdAgent.corridor.getTarget());
        agent.remainingDistance_ = RemainingDistance(agent);
        // Re-read every frame: an agent pushed back out of its stopping distance walks again.
        agent.arrived_ = agent.remainingDistance_ <= agent.stoppingDistance;
    }
    agent.velocity_ = ToVec3(crowdAgent.vel);
    engine::Transform& transform = agent.transform();
    transform.SetPosition(ToVec3(crowdAgent.npos) + engine::Vec3(0.0f, agent.baseOffset, 0.0f));

    const engine::Vec2 flat(agent.velocity_.x, agent.velocity_.z);
    // Below 0.001 metres a second (1.0e-6 is its square) the direction means little, so the agent
    // keeps its facing. The y of `flat` holds the world z.
    if (glm::dot(flat, flat) < 1.0e-6f) return;
    const engine::Vec3 forward = transform.forward();
    const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    // remainder gives the shorter way round, within -180 to 180: from yaw 170 to heading -170 the
    // difference of -340 becomes 20.
    const float turn = std::remainder(glm::degrees(std::atan2(flat.x, flat.y)) - yaw, 360.0f);
    const float maxTurn = agent.angularSpeed * deltaTime;
    // At 120 degrees a second and a step of 0.02 the turn is at most 2.4 degrees. Pitch and roll
    // are set to 0, so agents stay upright.
    transform.SetRotation(
        engine::QuatFromEuler(engine::Vec3(0.0f, yaw + std::clamp(turn, -maxTurn, maxTurn), 0.0f)));
}

}  // namespace navigation
