// Building a world's mesh: from boxes however they are placed, from triangle lists, and from
// geometry or settings that do not make sense.
#include "platform/navigation/NavWorld.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <limits>

#include "NavigationTestSupport.h"
#include "platform/navigation/NavMesh.h"

namespace navtest {
namespace {

using navigation::NavGeometry;
using navigation::NavMeshBuildSettings;

using NavWorldTest = NavigationTest;

// A negative scale reverses the winding of triangles and a half turn brings the box's underside to
// the top, so each placement could leave the walkable faces pointing down. The top stays at 2 +
// 1/2 = 2.5 in every case, so one set of expectations fits them all.
TEST_F(NavWorldTest, ABoxIsWalkableOnTopHoweverItsTransformTurnsOrMirrorsIt) {
    struct Case {
        const char* what;
        engine::Mat4 placement;
    };
    const engine::Mat4 raised = glm::translate(engine::Mat4(1.0f), engine::Vec3(0.0f, 2.0f, 0.0f));
    const Case cases[] = {
        {"plain", raised},
        {"turned about y", glm::rotate(raised, glm::radians(30.0f), engine::Vec3(0, 1, 0))},
        {"upside down", glm::rotate(raised, glm::radians(180.0f), engine::Vec3(1, 0, 0))},
        {"mirrored in x", glm::scale(raised, engine::Vec3(-1.0f, 1.0f, 1.0f))},
        {"mirrored in y", glm::scale(raised, engine::Vec3(1.0f, -1.0f, 1.0f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavGeometry geometry;
        geometry.AddBox(c.placement, engine::Vec3(6.0f, 1.0f, 6.0f));
        ASSERT_TRUE(world->Build(geometry));
        EXPECT_GT(world->mesh()->polygonCount(), 0);
        const auto top = world->NearestPoint(engine::Vec3(0.0f, 2.5f, 0.0f), engine::Vec3(0.5f));
        ASSERT_TRUE(top.has_value());
        // Centre and tolerance together accept heights from 2.5 to 2.601: the mesh may lie up to
        // one voxel above the surface, but not below it.
        EXPECT_NEAR(top->y, 2.5f + kMeshLift / 2, kMeshLift / 2);
        // Nothing walkable under the box.
        EXPECT_FALSE(world->NearestPoint(engine::Vec3(0.0f, 1.5f, 0.0f), engine::Vec3(0.4f)).has_value());
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(NavWorldTest, ATriangleListMakesAWalkableSurfaceOnTheSideItFaces) {
    const engine::Vec3 square[] = {{-4, 0, -4}, {4, 0, -4}, {4, 0, 4}, {-4, 0, 4}};
    // Counter-clockwise seen from above: for 0, 2, 1 the edges (8, 0, 8) and (8, 0, 0) have the
    // cross product (0, 64, 0), which points up. The other list swaps two corners of each triangle
    // and so faces down.
    const int up[] = {0, 2, 1, 0, 3, 2};
    const int down[] = {0, 1, 2, 0, 2, 3};
    NavGeometry facingUp;
    facingUp.AddTriangles(square, up, glm::translate(engine::Mat4(1.0f), engine::Vec3(0, 1, 0)), "Ramp");
    ASSERT_TRUE(world->Build(facingUp));
    EXPECT_NEAR(world->NearestPoint(engine::Vec3(0.0f, 1.0f, 0.0f), engine::Vec3(0.5f))->y,
                1.0f + kMeshLift / 2, kMeshLift / 2);

    NavGeometry facingDown;
    facingDown.AddTriangles(square, down, engine::Mat4(1.0f), "Ceiling");
    EXPECT_FALSE(world->Build(facingDown));
    // The upward square had left a mesh in this world, so null here means that a failed build
    // drops the old mesh instead of keeping it.
    EXPECT_EQ(world->mesh(), nullptr);
    EXPECT_EQ(
        Errors(),
        (std::vector<std::string>{"navigation: no navigation mesh: nothing in the geometry is walkable"}));
}

TEST_F(NavWorldTest, BrokenTriangleListsAreLeftOutWithAnErrorLine) {
    const engine::Vec3 triangle[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // One past the end: three vertices allow the indices 0 to 2.
    const int outside[] = {0, 1, 3};
    const int negative[] = {0, -1, 2};
    const int partial[] = {0, 1, 2, 0};
    NavGeometry geometry;
    geometry.AddTriangles(triangle, outside, engine::Mat4(1.0f), "Rock");
    geometry.AddTriangles(triangle, negative, engine::Mat4(1.0f), "Log");
    geometry.AddTriangles(triangle, partial, engine::Mat4(1.0f), "Bush");
    // A bad list is refused whole, without keeping its vertices or its valid indices. That is why
    // the build then finds no geometry at all and adds the fourth error line.
    EXPECT_TRUE(geometry.empty());
    EXPECT_EQ(geometry.vertexCount(), 0);
    EXPECT_FALSE(world->Build(geometry));
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{
                  "navigation: Rock: index 3 is outside its 3 vertices; left out of the navigation mesh",
                  "navigation: Log: index -1 is outside its 3 vertices; left out of the navigation mesh",
                  "navigation: Bush: 4 indices do not make whole triangles; left out of the navigation mesh",
                  "navigation: no navigation mesh: no geometry",
              }));
}

TEST_F(NavWorldTest, SettingsOutOfRangeAreAnErrorLineAndTheDefault) {
    struct Case {
        const char* line;
        // A pointer to member lets one loop set a different field in each case and read the same
        // field back from the world and from the defaults.
        float NavMeshBuildSettings::*field;
        float value;
    };
    // NaN compares false with every number, so a check written only as "below the minimum or above
    // the maximum" would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"navigation: agentRadius -1.000000 is out of range; using 0.500000",
         &NavMeshBuildSettings::agentRadius, -1.0f},
        {"navigation: agentHeight nan is out of range; using 2.000000", &NavMeshBuildSettings::agentHeight,
         nan},
        {"navigation: maxClimb -0.100000 is out of range; using 0.400000", &NavMeshBuildSettings::maxClimb,
         -0.1f},
        {"navigation: maxSlope 95.000000 is out of range; using 45.000000", &NavMeshBuildSettings::maxSlope,
         95.0f},
        {"navigation: cellSize 0.000000 is out of range; using 0.250000", &NavMeshBuildSettings::cellSize,
         0.0f},
        {"navigation: cellHeight inf is out of range; using 0.100000", &NavMeshBuildSettings::cellHeight,
         std::numeric_limits<float>::infinity()},
    };
    NavGeometry geometry;
    AddFloor(geometry);
    constexpr NavMeshBuildSettings kDefaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Without this the errors of earlier cases would pile up and the exact comparison below
        // would fail from the second case on.
        logSink.Clear();
        NavMeshBuildSettings settings;
        settings.*c.field = c.value;
        EXPECT_TRUE(world->Build(geometry, settings));
        // The world keeps the replaced value, not the one passed in. For the NaN case this matters
        // doubly, as a stored NaN would not even equal itself.
        EXPECT_EQ(world->settings().*c.field, kDefaults.*c.field);
        EXPECT_EQ(Errors(), std::vector<std::string>{c.line});
    }
    // A climb of zero is a mesh without steps, not a mistake.
    logSink.Clear();
    // Zero is inside the range for the climb, though the same value is refused for the cell size
    // above.
    EXPECT_TRUE(world->Build(geometry, NavMeshBuildSettings{.maxClimb = 0.0f}));
    EXPECT_TRUE(Errors().empty());
}

// A path planned outside the crowd goes round the wall by its end, and toward a point off the mesh
// it ends as near it as the mesh comes.
TEST_F(NavWorldTest, APathGoesRoundTheWallAndEndsNearestAnUnreachablePoint) {
    BuildLevel(true);
    // The vertical reach of 4 m decides the two queries below: a point 30 m up is too far from the
    // floor, while one 2 m up still finds it.
    const engine::Vec3 extents(2.0f, 4.0f, 2.0f);
    const auto path = world->FindPath({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, extents);
    // Start, at least one corner, and end.
    ASSERT_GE(path.size(), 3u) << "a straight line would cross the wall";
    EXPECT_NEAR(path.front().x, -5.0f, 0.3f);
    EXPECT_NEAR(path.back().x, 5.0f, 0.3f);
    // The first and last points are skipped because they lie at z = 0; the corners between them
    // must be past the wall's end at 4 m from the centre.
    for (std::size_t i = 1; i + 1 < path.size(); ++i)
        EXPECT_GT(std::abs(path[i].z), 4.0f) << "a corner at the wall's end";

    EXPECT_TRUE(world->FindPath({-5.0f, 0.0f, 0.0f}, {5.0f, 30.0f, 0.0f}, extents).empty()) << "off the mesh";
    const auto toWall = world->FindPath({-5.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, extents);
    ASSERT_FALSE(toWall.empty());
    // The wall is 0.5 m thick on each side of x = 0 and the default agent radius keeps the mesh
    // another 0.5 m away, so the path ends about 1 m from the centre.
    EXPECT_LT(glm::distance(toWall.back(), engine::Vec3(0.0f, 0.0f, 0.0f)), 1.5f) << "beside the wall";
}

TEST_F(NavWorldTest, RebuildingKeepsTheAgentsWhereTheyStand) {
    navigation::NavMeshAgent& agent = WalkingAgent(1.0);
    const engine::Vec3 before = agent.transform().position();

    BuildLevel(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    // The old path was planned on the replaced mesh, so it is dropped and the agent needs a new
    // destination to go on.
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(glm::distance(agent.transform().position(), before), 0.05f);
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    bool enteredWall = false;
    // The position is checked after every frame, not just at the end, since an agent cutting
    // through the wall would still arrive.
    EXPECT_TRUE(RunUntil([&] { return agent.remainingDistance() < 0.01f; }, 15.0,
                         [&] { enteredWall = enteredWall || InsideWall(agent.transform().position()); }));
    EXPECT_FALSE(enteredWall);
}

TEST_F(NavWorldTest, OneWorldPerEngineFoundThroughIt) {
    EXPECT_EQ(navigation::NavWorld::Of(engine), world.get());
    engine::Engine other;
    EXPECT_EQ(navigation::NavWorld::Of(other), nullptr);
    // Destroying the world must also end the lookup, or the engine would hand out a dangling
    // pointer. The fixture is left with an empty pointer, which it can destroy as usual.
    world.reset();
    EXPECT_EQ(navigation::NavWorld::Of(engine), nullptr);
}

}  // namespace
}  // namespace navtest
