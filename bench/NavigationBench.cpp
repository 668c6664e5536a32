// Navigation on a level-sized world: a 200 m x 200 m ground with 300 boxes on it. How long its
// mesh takes to build at load, and one frame of 50 agents walking paths across it, with the
// frame's heap allocations counted.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavWorld.h"

namespace {

constexpr float kLevelSide = 200.0f;
constexpr int kBoxes = 300;
constexpr int kAgents = 50;
constexpr double kFrame = 1.0 / 60.0;

// The same numbers on every run, so every run measures the same level and the same walks.
class Random {
  public:
    float Between(float low, float high) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return low + (high - low) * static_cast<float>(state_ >> 40) / static_cast<float>(1ull << 24);
    }

  private:
    uint64_t state_ = 0x5eed;
};

// Rocks, walls and crates of 1 m to 8 m, from knee high (stepped onto) to over head height.
navigation::NavGeometry Level() {
    navigation::NavGeometry geometry;
    geometry.AddBox(glm::translate(engine::Mat4(1.0f), engine::Vec3(0.0f, -0.5f, 0.0f)),
                    engine::Vec3(kLevelSide, 1.0f, kLevelSide));
    Random random;
    const float edge = kLevelSide / 2 - 5.0f;
    for (int i = 0; i < kBoxes; ++i) {
        const engine::Vec3 size(random.Between(1.0f, 8.0f), random.Between(0.3f, 4.0f),
                                random.Between(1.0f, 8.0f));
        const engine::Vec3 at(random.Between(-edge, edge), size.y / 2, random.Between(-edge, edge));
        const float yaw = random.Between(0.0f, 360.0f);
        geometry.AddBox(
            glm::rotate(glm::translate(engine::Mat4(1.0f), at), glm::radians(yaw), engine::Vec3(0, 1, 0)),
            size);
    }
    return geometry;
}

void BM_NavMeshBuildLevel200mWith300Boxes(benchmark::State& state) {
    const navigation::NavGeometry geometry = Level();
    const navigation::NavMeshBuildSettings settings;
    int polygons = 0;
    for (auto _ : state) {
        const auto mesh = navigation::NavMesh::Build(geometry, settings, "bench");
        polygons = mesh ? mesh->polygonCount() : 0;
    }
    state.counters["polygons"] = polygons;
}
// Tiles build on several threads: the wall clock is what a load waits for.
BENCHMARK(BM_NavMeshBuildLevel200mWith300Boxes)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each agent walks to a point and, once there, to another: paths are asked for all the time.
void BM_FrameWith50AgentsWalkingPaths(benchmark::State& state) {
    engine::Engine engine;
    navigation::NavWorld world(engine);
    if (!world.Build(Level())) {
        state.SkipWithError("no navigation mesh");
        return;
    }
    Random random;
    const auto somewhere = [&random] {
        const float edge = kLevelSide / 2 - 10.0f;
        return engine::Vec3(random.Between(-edge, edge), 0.0f, random.Between(-edge, edge));
    };
    std::vector<navigation::NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        auto& object = engine.CreateGameObject("Agent " + std::to_string(i));
        object.transform().localPosition = somewhere();
        auto& agent = object.AddComponent<navigation::NavMeshAgent>();
        agent.stoppingDistance = 0.5f;
        agent.speed = 5.0f;
        agents.push_back(&agent);
    }
    const auto retarget = [&] {
        int asked = 0;
        for (navigation::NavMeshAgent* agent : agents) {
            if (agent->isOnNavMesh() && !agent->pathPending() &&
                (!agent->hasPath() || agent->remainingDistance() <= agent->stoppingDistance)) {
                agent->SetDestination(somewhere());
                ++asked;
            }
        }
        return asked;
    };
    retarget();
    for (int i = 0; i < 120; ++i) {
        engine.Step(kFrame);
        retarget();
    }
    int64_t paths = 0;
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        engine.Step(kFrame);
        paths += retarget();
        allocations.FrameEnded();
    }
    allocations.Report(state);
    state.counters["paths_per_frame"] =
        benchmark::Counter(static_cast<double>(paths), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameWith50AgentsWalkingPaths)->Unit(benchmark::kMicrosecond);

}  // namespace
