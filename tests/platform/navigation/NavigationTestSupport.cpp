/*
 * Builds the small levels and drives the agents that the navigation tests share. The level helpers
 * only collect boxes in a geometry; the fixture turns them into the world's mesh, spawns agents in
 * its engine and steps that engine in fixed frames. A mesh is built before an agent is given a
 * destination.
 */
#include "NavigationTestSupport.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace navtest {

void AddFloor(navigation::NavGeometry& geometry) {
    geometry.AddBox(glm::translate(engine::Mat4(1.0f), engine::Vec3(0.0f, -0.5f, 0.0f)),
                    engine::Vec3(20.0f, 1.0f, 20.0f));
}

void AddWall(navigation::NavGeometry& geometry) {
    geometry.AddBox(glm::translate(engine::Mat4(1.0f), engine::Vec3(0.0f, 1.0f, 0.0f)),
                    engine::Vec3(1.0f, 2.0f, 8.0f));
}

bool InsideWall(const engine::Vec3& position) {
    return std::abs(position.x) < 0.5f && std::abs(position.z) < 4.0f;
}

NavigationTest::NavigationTest()
    : serviceSet{.log = &logSink},
      scopedServices(serviceSet),
      world(std::make_unique<navigation::NavWorld>(engine)) {}

void NavigationTest::BuildLevel(bool withWall) {
    navigation::NavGeometry geometry;
    AddFloor(geometry);
    if (withWall) AddWall(geometry);
    // A failed assertion here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(world->Build(geometry));
}

navigation::NavMeshAgent& NavigationTest::SpawnAgent(const std::string& name, const engine::Vec3& at) {
    auto& object = engine.CreateGameObject(name);
    object.transform().localPosition = at;
    return object.AddComponent<navigation::NavMeshAgent>();
}

bool NavigationTest::RunUntil(const std::function<bool()>& done, double seconds,
                              const std::function<void()>& everyFrame) {
    for (double t = 0.0; t < seconds; t += kFrame) {
        engine.Step(kFrame);
        // Runs before the check of `done`, so the frame that ends the run is observed too.
        if (everyFrame) everyFrame();
        if (done()) return true;
    }
    return false;
}

void NavigationTest::RunFor(double seconds) {
    RunUntil([] { return false; }, seconds);
}

navigation::NavMeshAgent& NavigationTest::WalkingAgent(double seconds) {
    BuildLevel(false);
    navigation::NavMeshAgent& agent = SpawnAgent("Cat", {-5.0f, 0.0f, 0.0f});
    // ASSERT macros need a function returning void, so this one can only use EXPECT.
    EXPECT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    RunFor(seconds);
    return agent;
}

}  // namespace navtest
