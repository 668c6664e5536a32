#pragma once
// An engine with captured logs and a navigation world on small levels: a floor, with or without
// a wall across it, and agents placed on it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavWorld.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace navtest {

constexpr double kFrame = 1.0 / 60.0;
// How far above a surface the mesh may lie: one voxel of the default settings.
constexpr float kMeshLift = 0.1f + 1.0e-3f;

// A 20 m x 20 m floor, its top at y = 0, centred on the origin.
void AddFloor(navigation::NavGeometry& geometry);
// A wall 1 m thick along z from -4 to 4, 2 m high, standing on the floor at x = 0.
void AddWall(navigation::NavGeometry& geometry);
bool InsideWall(const engine::Vec3& position);

class NavigationTest : public testing::Test {
  protected:
    NavigationTest();

    // Builds the world's mesh from the floor, and the wall when asked.
    void BuildLevel(bool withWall);
    navigation::NavMeshAgent& SpawnAgent(const std::string& name, const engine::Vec3& at);
    // Steps frames until `done` holds or `seconds` have passed, calling `everyFrame` after each.
    // True when `done` held.
    bool RunUntil(const std::function<bool()>& done, double seconds,
                  const std::function<void()>& everyFrame = {});
    void RunFor(double seconds);
    // An agent "Cat" sent from (-5, 0, 0) to (5, 0, 0) on the open floor, `seconds` into its walk.
    navigation::NavMeshAgent& WalkingAgent(double seconds);
    std::vector<std::string> Errors() const { return logSink.Texts(services::LogLevel::Error); }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
    engine::Engine engine;
    std::unique_ptr<navigation::NavWorld> world;
};

}  // namespace navtest
