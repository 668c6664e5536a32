// Agents walking the mesh: around walls, to the nearest point of an unreachable destination,
// past each other, and what their fields and operations do to that.
#include "platform/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "NavigationTestSupport.h"
#include "platform/engine/SceneData.h"
#include "platform/navigation/NavigationComponents.h"

namespace navtest {
namespace {

using navigation::NavMeshAgent;

// Distance over the ground. Height is left out because an agent stands on the mesh, which may lie
// a little above the floor, and that lift would otherwise count as distance from the goal.
float Flat(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::distance(engine::Vec2(a.x, a.z), engine::Vec2(b.x, b.z));
}

using NavMeshAgentTest = NavigationTest;

TEST_F(NavMeshAgentTest, WalksAroundAWallAndStopsWithinItsStoppingDistance) {
    BuildLevel(true);
    NavMeshAgent& agent = SpawnAgent("Cat", {-5.0f, 0.0f, 0.0f});
    agent.stoppingDistance = 0.5f;
    const engine::Vec3 goal(5.0f, 0.0f, 0.0f);
    ASSERT_TRUE(agent.SetDestination(goal));
    // SetDestination only accepts the request. The path is there after the next step, so the tests
    // step once before they read its length.
    EXPECT_TRUE(agent.pathPending());

    engine.Step(kFrame);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    // Straight through would be 10 m; around the wall's end, past z = 4, it is over 12.
    EXPECT_GT(agent.remainingDistance(), 12.0f);

    // Gathered over all frames, since a look at the end alone would miss an agent that cut through
    // the wall on its way.
    bool enteredWall = false;
    float widest = 0.0f;
    const auto& transform = agent.transform();
    // Arrival is taken from the velocity, which must be exactly zero, and not from the distance,
    // because how far from the goal it halts is what is checked next.
    const bool arrived = RunUntil([&] { return agent.velocity() == engine::kVec3Zero; }, 15.0,
                                  [&] {
                                      enteredWall = enteredWall || InsideWall(transform.position());
                                      widest = std::max(widest, std::abs(transform.position().z));
                                  });
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(enteredWall);
    EXPECT_GT(widest, 4.0f);
    // With a stopping distance of 0.5 it may rest up to 0.55 m from the goal, but not on it.
    // Halting short does not drop the path: hasPath stays true.
    EXPECT_LE(Flat(transform.position(), goal), agent.stoppingDistance + 0.05f);
    EXPECT_GT(Flat(transform.position(), goal), 0.05f);  // it halted there, short of the goal
    EXPECT_TRUE(agent.hasPath());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(NavMeshAgentTest, DestinationOffTheMeshLeadsToItsNearestPoint) {
    BuildLevel(true);
    struct Case {
        const char* what;
        engine::Vec3 target;
    };
    const Case cases[] = {
        {"inside the wall, nearer its far face", {0.3f, 0.0f, 0.0f}},
        {"beyond the floor's edge", {13.0f, 0.0f, 1.0f}},
        {"high above the floor", {5.0f, 6.0f, 2.0f}},
    };
    // Each case gets a new agent and destroys it at the end, so that no earlier one stands in the
    // way of the next, which starts at the same place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent& agent = SpawnAgent(c.what, {-5.0f, 0.0f, 0.0f});
        // The expected point comes from the world itself, searched with a reach of 10 m, so the
        // test does not depend on how finely the mesh follows the level.
        const auto nearest = world->NearestPoint(c.target, engine::Vec3(10.0f));
        ASSERT_TRUE(nearest.has_value());
        ASSERT_TRUE(agent.SetDestination(c.target));
        ASSERT_TRUE(
            RunUntil([&] { return !agent.pathPending() && agent.remainingDistance() < 0.05f; }, 15.0));
        EXPECT_LT(glm::distance(agent.transform().position(), *nearest), 0.1f);
        // The agent reports the point it really heads for, not the one it was asked to reach.
        EXPECT_LT(glm::distance(agent.destination(), *nearest), 0.01f);
        engine.Destroy(agent.gameObject());
    }
    // The inner case ended on the wall's far side: the near side is further from the target.
    EXPECT_GT(world->NearestPoint(cases[0].target, engine::Vec3(10.0f))->x, 0.5f);

    NavMeshAgent& agent = SpawnAgent("Far", {-5.0f, 0.0f, 0.0f});
    // Too far from the mesh for a nearest point to be found. The request is refused as a whole and
    // the agent gets no path, unlike the targets above, which were moved.
    EXPECT_FALSE(agent.SetDestination({100.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavMeshAgentTest, UnreachableDestinationLeadsToTheNearestReachablePoint) {
    // A block 3 m high: its top is mesh, but no agent climbs up there.
    navigation::NavGeometry geometry;
    AddFloor(geometry);
    // The size is the full one, so a box 3 m high around y = 1.5 stands on the floor and ends at y
    // = 3. Over the ground it covers x from 3 to 7 and z from -2 to 2.
    geometry.AddBox(glm::translate(engine::Mat4(1.0f), engine::Vec3(5.0f, 1.5f, 0.0f)),
                    engine::Vec3(4.0f, 3.0f, 4.0f));
    ASSERT_TRUE(world->Build(geometry));
    const engine::Vec3 onTop(5.0f, 3.0f, 0.0f);
    // Makes sure that the top really has mesh. Without it the target would only be moved to the
    // floor, and the test would pass without an unreachable place.
    ASSERT_TRUE(world->NearestPoint(onTop, engine::Vec3(0.5f)).has_value());

    NavMeshAgent& agent = SpawnAgent("Cat", {-5.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination(onTop));
    ASSERT_TRUE(RunUntil([&] { return !agent.pathPending() && agent.remainingDistance() < 0.05f; }, 10.0));
    const engine::Vec3 at = agent.transform().position();
    EXPECT_LT(at.y, kMeshLift);  // still on the floor
    // The destination has become the end of the partial path, so the remaining distance can run
    // down to 0 although the top was never reached.
    EXPECT_LT(glm::distance(at, agent.destination()), 0.05f);
    // At the foot of the block, beside it: Detour ends a partial path in the polygon it found
    // nearest, a little off the very nearest point of the floor.
    const float fromMiddle = Flat(at, onTop);
    // The agent's middle keeps its radius away from the block's sides. For a radius of 0.5 the
    // nearest it can stand to the block's middle is 2 + 0.5 = 2.5 m, less 0.1 of tolerance, and
    // the upper bound is the corner of that outline, hypot(2.5, 2.5), about 3.54 m.
    EXPECT_GT(fromMiddle, 2.0f + agent.radius - 0.1f);
    EXPECT_LT(fromMiddle, std::hypot(2.0f + agent.radius, 2.0f + agent.radius));
}

TEST_F(NavMeshAgentTest, AgentsCrossingHeadOnKeepTheirRadiiApart) {
    BuildLevel(false);
    // Their lines run 0.1 m apart, so on a straight walk they would pass right through each other.
    // The small offset also keeps the meeting from being perfectly symmetrical.
    NavMeshAgent& east = SpawnAgent("East", {-5.0f, 0.0f, 0.05f});
    NavMeshAgent& west = SpawnAgent("West", {5.0f, 0.0f, -0.05f});
    ASSERT_TRUE(east.SetDestination({5.0f, 0.0f, 0.05f}));
    ASSERT_TRUE(west.SetDestination({-5.0f, 0.0f, -0.05f}));

    float closest = std::numeric_limits<float>::max();
    const auto near = [](const NavMeshAgent& agent) {
        return !agent.pathPending() && agent.remainingDistance() < 0.1f;
    };
    // The smallest distance is kept over all frames, because the moment that matters is the
    // meeting halfway and not the end. It is measured between their middles.
    const bool bothArrived = RunUntil(
        [&] { return near(east) && near(west); }, 15.0,
        [&] { closest = std::min(closest, Flat(east.transform().position(), west.transform().position())); });
    EXPECT_TRUE(bothArrived);
    // They steer clear of each other ahead of time: pushed apart only at contact, they would
    // touch (the sum of the radii) and overlap by the tolerance at worst.
    constexpr float kTolerance = 0.1f;
    // For radii of 0.5 the sum is 1.0: the first bound is 0.9, bare contact with its tolerance,
    // and the second is 1.2, which needs them to have turned aside before touching.
    EXPECT_GE(closest, east.radius + west.radius - kTolerance);
    EXPECT_GT(closest, east.radius + west.radius + 0.2f);
}

TEST_F(NavMeshAgentTest, RemainingDistanceShrinksFrameByFrameToZero) {
    BuildLevel(false);
    NavMeshAgent& agent = SpawnAgent("Cat", {-5.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    // Infinity means that the length is not known yet. It cannot be mistaken for an arrival, which
    // is a small value.
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
    engine.Step(kFrame);
    EXPECT_NEAR(agent.remainingDistance(), 10.0f, 0.2f);

    float previous = agent.remainingDistance();
    bool grew = false;
    const bool reached = RunUntil([&] { return agent.remainingDistance() < 0.01f; }, 10.0,
                                  [&] {
                                      // One frame of growth is enough to fail. The margin of
                                      // 0.0001 m lets rounding pass.
                                      grew = grew || agent.remainingDistance() > previous + 1.0e-4f;
                                      previous = agent.remainingDistance();
                                  });
    EXPECT_TRUE(reached);
    EXPECT_FALSE(grew);
    EXPECT_NEAR(agent.transform().position().x, 5.0f, 0.02f);
}

// A corridor of 96 m, three tiles long, with four walls in a slalom: the path crosses the tiles'
// seams and bends more often than the crowd looks ahead.
TEST_F(NavMeshAgentTest, RemainingDistanceOfALongWindingPathIsTheLengthWalked) {
    navigation::NavGeometry geometry;
    // The top of the floor lies at y = 0. It reaches from -48 to 48 in x and from -6 to 6 in z.
    geometry.AddBox(glm::translate(engine::Mat4(1.0f), engine::Vec3(0.0f, -0.5f, 0.0f)),
                    engine::Vec3(96.0f, 1.0f, 12.0f));
    const float wallsAt[] = {-30.0f, -10.0f, 10.0f, 30.0f};
    for (int i = 0; i < 4; ++i) {
        // Each wall is 8 m of the 12 m width, moved 2 m to one side. At +2 it covers z from -2 to
        // 6 and leaves a gap from -6 to -2; the next leaves its gap from 2 to 6, so the agent has
        // to change sides between walls.
        const float side = i % 2 == 0 ? 2.0f : -2.0f;  // from one long side, then the other
        geometry.AddBox(glm::translate(engine::Mat4(1.0f), engine::Vec3(wallsAt[i], 1.0f, side)),
                        engine::Vec3(1.0f, 2.0f, 8.0f));
    }
    ASSERT_TRUE(world->Build(geometry));
    NavMeshAgent& agent = SpawnAgent("Cat", {-40.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({40.0f, 0.0f, 0.0f}));
    engine.Step(kFrame);
    const float planned = agent.remainingDistance();
    // Straight along it is 80 m; weaving 2.5 m out to each gap, round the walls' ends, is longer.
    const float weaving = 2.0f * std::hypot(10.0f, 2.5f) + 3.0f * std::hypot(20.0f, 5.0f);
    EXPECT_GT(planned, weaving - 0.1f);

    float walked = 0.0f;
    engine::Vec3 last = agent.transform().position();
    // Adds up the way walked frame by frame and then sets it against the length planned at the
    // start. The allowance of 3 percent is about 2.5 m here.
    ASSERT_TRUE(RunUntil([&] { return agent.remainingDistance() < 0.01f; }, 60.0,
                         [&] {
                             walked += glm::distance(last, agent.transform().position());
                             last = agent.transform().position();
                         }));
    // The corridor's corners are cut a little, never lengthened.
    EXPECT_NEAR(walked, planned, planned * 0.03f);
    EXPECT_NEAR(agent.transform().position().x, 40.0f, 0.02f);
}

TEST_F(NavMeshAgentTest, StandsAtBaseOffsetAboveTheMeshAndTurnsAtItsAngularSpeed) {
    BuildLevel(false);
    NavMeshAgent& agent = SpawnAgent("Cat", {-5.0f, 0.0f, 0.0f});
    // Fields changed after the agent was spawned still count: the height and the turning checked
    // below come from these values.
    agent.baseOffset = 1.0f;
    agent.angularSpeed = 90.0f;
    agent.acceleration = 100.0f;
    // Facing +z, sent along +x: a quarter turn, which takes a second at 90 degrees a second.
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    // The angle from +z towards +x: 0 when facing +z and 90 when facing +x.
    const auto yaw = [&] {
        const engine::Vec3 forward = agent.transform().forward();
        return glm::degrees(std::atan2(forward.x, forward.z));
    };
    RunFor(0.5);
    EXPECT_NEAR(yaw(), 45.0f, 3.0f);
    // 1.5 s in all, though the turn is over after 1 s. The extra half second shows that the agent
    // stops turning at 90 degrees and does not swing past.
    RunFor(1.0);
    EXPECT_NEAR(yaw(), 90.0f, 0.5f);
    // The floor's top is at 0; the mesh lies on it within a voxel.
    EXPECT_NEAR(agent.transform().position().y, 1.0f + kMeshLift / 2, kMeshLift / 2);
}

TEST_F(NavMeshAgentTest, DisabledAgentStaysWhereItIs) {
    NavMeshAgent& agent = WalkingAgent(0.5);
    // Takes effect at once: the path and the velocity are gone before any step is run, and a new
    // destination is refused while the agent is disabled.
    agent.SetEnabled(false);
    const engine::Vec3 stoppedAt = agent.transform().position();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.velocity(), engine::kVec3Zero);
    EXPECT_FALSE(agent.SetDestination({5.0f, 0.0f, 0.0f}));

    RunFor(2.0);
    // Compared exactly, because nothing may write to the position of a disabled agent, not even to
    // put it back on the mesh.
    EXPECT_EQ(agent.transform().position(), stoppedAt);

    // Enabled again, it joins where it stood and walks from there.
    agent.SetEnabled(true);
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(RunUntil([&] { return agent.transform().position().x > 4.9f; }, 10.0));
}

TEST_F(NavMeshAgentTest, StoppedAgentHaltsOnItsPathAndWalksOnWhenReleased) {
    NavMeshAgent& agent = WalkingAgent(1.0);
    agent.isStopped = true;
    // A stopped agent may take some frames to come to rest, so the place is noted only once the
    // velocity is zero. From then on it must not move at all.
    ASSERT_TRUE(RunUntil([&] { return agent.velocity() == engine::kVec3Zero; }, 2.0));
    const float stoppedAt = agent.transform().position().x;
    RunFor(1.0);
    EXPECT_EQ(agent.transform().position().x, stoppedAt);
    EXPECT_TRUE(agent.hasPath());
    // More than a metre is left, so the arrival below is a real walk. No new destination is set:
    // clearing isStopped alone makes it go on along the path it kept.
    EXPECT_GT(agent.remainingDistance(), 1.0f);

    agent.isStopped = false;
    EXPECT_TRUE(RunUntil([&] { return agent.remainingDistance() < 0.01f; }, 10.0));
}

TEST_F(NavMeshAgentTest, ResetPathAndWarpLeaveTheAgentWithoutAPath) {
    NavMeshAgent& agent = WalkingAgent(1.0);
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    // No path means 0, whereas a path still being looked for means infinity. Code that tests for
    // arrival by distance alone therefore also takes an agent without a path as arrived.
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    ASSERT_TRUE(RunUntil([&] { return agent.velocity() == engine::kVec3Zero; }, 2.0));

    // A new path is needed here, or there would be none for Warp to drop.
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    const engine::Vec3 warpedTo(2.0f, 0.0f, 3.0f);
    // Asked for half a metre above the floor, the agent is set down on the mesh below and not left
    // in the air. The check allows it to stand up to kMeshLift above the floor.
    ASSERT_TRUE(agent.Warp(warpedTo + engine::Vec3(0.0f, 0.5f, 0.0f)));
    EXPECT_FALSE(agent.hasPath());
    const auto onTheFloorAt = [&](const engine::Vec3& where) {
        const engine::Vec3 at = agent.transform().position();
        return Flat(at, where) < 1.0e-3f && at.y >= where.y && at.y <= where.y + kMeshLift;
    };
    EXPECT_TRUE(onTheFloorAt(warpedTo));
    // A second with the old destination behind it: had the warp kept any of that walk, the agent
    // would leave the spot.
    RunFor(1.0);
    EXPECT_TRUE(onTheFloorAt(warpedTo));

    // Nowhere near the mesh: it stays.
    EXPECT_FALSE(agent.Warp({50.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(onTheFloorAt(warpedTo));
}

TEST_F(NavMeshAgentTest, AgentsWaitingForAMeshJoinWhenItIsBuilt) {
    // Spawned before there is a mesh. That is a normal state, not an error: the agent is off the
    // mesh, refuses destinations and logs nothing.
    NavMeshAgent& agent = SpawnAgent("Cat", {-5.0f, 0.0f, 0.0f});
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    BuildLevel(false);
    // True right after the build, with no step between: building the mesh is what brings the
    // waiting agents in.
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(NavMeshAgentTest, WorldGoneFirstLeavesItsAgentsStandingStill) {
    NavMeshAgent& agent = WalkingAgent(0.5);
    // The world goes while an agent is still walking on it. From here on the agent has to manage
    // without it, in its steps as well as in its calls.
    world.reset();
    const engine::Vec3 stoppedAt = agent.transform().position();
    RunFor(0.5);
    EXPECT_EQ(agent.transform().position(), stoppedAt);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    // Destroying the agent afterwards is part of the test, since leaving a world that no longer
    // exists must work too. The step gives the engine a frame to do it.
    engine.Destroy(agent.gameObject());
    engine.Step(kFrame);
}

TEST_F(NavMeshAgentTest, AgentsWithoutAPlaceOnAMeshSayWhy) {
    BuildLevel(false);
    // 30 m above the floor, too far for the search to find mesh. This must come before the world
    // is reset, or it would give the same message as the second agent.
    SpawnAgent("Floating", {0.0f, 30.0f, 0.0f});
    world.reset();
    SpawnAgent("Orphan", {0.0f, 0.0f, 0.0f});
    // No step is run, so both messages come from spawning. They tell apart a world without mesh
    // nearby and an engine without a world.
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{
                  "NavMeshAgent on 'Floating': no navigation mesh near (0.000000, 30.000000, 0.000000); "
                  "the agent stays where it is",
                  "NavMeshAgent on 'Orphan': the engine has no navigation world; the agent stays where it is",
              }));
}

TEST_F(NavMeshAgentTest, FieldsComeFromTheSceneAndBadOnesFallBackToDefaults) {
    BuildLevel(false);
    engine::ComponentRegistry registry;
    navigation::RegisterComponents(registry);
    std::vector<std::string> problems;
    auto scene = engine::SceneData::FromText(
        R"({"objects": [{"name": "Cat", "position": [-5, 0, 0], "components": [
            {"type": "NavMeshAgent", "fields": {"speed": 6, "radius": -1, "height": 0, "stoppingDistance": 0.75,
                                                "acceleration": -3, "angularSpeed": 360, "baseOffset": 0.5}}]}]})",
        "Level.json", problems);
    ASSERT_TRUE(scene.has_value()) << testing::PrintToString(problems);
    engine.SetBuildList({{"Level", [&](engine::Engine& e) {
                              scene->Instantiate(e, engine::SceneContext{registry, {}}, problems);
                          }}});
    engine.LoadScene(0);
    engine.Step(kFrame);
    // Values out of range are not problems of the scene: they parse as numbers, and the agent
    // itself reports them to the log and replaces them.
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);

    const NavMeshAgent& agent = *engine.Find("Cat")->GetComponent<NavMeshAgent>();
    EXPECT_EQ(agent.speed, 6.0f);
    EXPECT_EQ(agent.stoppingDistance, 0.75f);
    EXPECT_EQ(agent.angularSpeed, 360.0f);
    EXPECT_EQ(agent.baseOffset, 0.5f);
    // Only the bad field falls back; the good ones beside it keep their authored values. A height
    // of 0 is refused like a negative one, so the range begins above 0.
    EXPECT_EQ(agent.radius, NavMeshAgent::kDefaultRadius);
    EXPECT_EQ(agent.height, NavMeshAgent::kDefaultHeight);
    EXPECT_EQ(agent.acceleration, NavMeshAgent::kDefaultAcceleration);
    // The agent joined the mesh in spite of its bad fields, with the defaults in their place.
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "NavMeshAgent on 'Cat': radius -1.000000 is out of range; using 0.500000",
                            "NavMeshAgent on 'Cat': height 0.000000 is out of range; using 2.000000",
                            "NavMeshAgent on 'Cat': acceleration -3.000000 is out of range; using 8.000000",
                        }));
}

}  // namespace
}  // namespace navtest
