// A level's worth of enemy animals: 30 of them on a 60 m level of crates, each on its agent with a
// capsule on a kinematic body, legacy clips and an animator, looking for the hero with ray casts.
// One frame (physics, navigation, the animals' thinking, the animators) while they patrol with the
// hero out of the way, and while it runs circles among them and they hunt and bite it, with the
// frame's heap allocations counted.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Arena.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/ai/EnemyAnimal.h"

namespace {

constexpr int kEnemies = 30;
constexpr double kFrame = bench::Arena::kFrame;
constexpr float kHalfSide = 30.0f;

// The same level and the same homes on every run.
class Random {
  public:
    float Between(float low, float high) {
        return low + (high - low) * static_cast<float>(engine_()) / static_cast<float>(std::mt19937::max());
    }

  private:
    std::mt19937 engine_{0xa11ce};
};

// Heard by the hero, as its damage handling would.
class Bitten final : public engine::Component {
    POUNCE_COMPONENT(Bitten)
  public:
    void TakeDamage(int amount) { taken += amount; }
    int64_t taken = 0;
};

const engine::ComponentType& Bitten::StaticType() {
    static const auto type =
        engine::TypeBuilder<Bitten>("Bitten").Message("TakeDamage", &Bitten::TakeDamage).Build();
    return type;
}

class Level {
  public:
    Level() {
        arena_.Box("Floor", {0.0f, -0.5f, 0.0f}, {2 * kHalfSide, 1.0f, 2 * kHalfSide});
        for (int i = 0; i < 25; ++i) {
            const engine::Vec3 size(random_.Between(1.0f, 4.0f), random_.Between(0.8f, 2.5f),
                                    random_.Between(1.0f, 4.0f));
            arena_.Box("Crate", {random_.Between(-25.0f, 25.0f), size.y / 2, random_.Between(-25.0f, 25.0f)},
                       size);
        }
        built_ = arena_.BuildNavMesh();
        hero_ = &arena_.CarriedHero(engine::Vec3(100.0f, 0.0f, 100.0f));
        hero_->AddComponent<Bitten>();
        for (int i = 0; i < kEnemies; ++i)
            Enemy(i);
    }

    bool built() const { return built_; }
    // The hero away from the level, or running a circle of 12 m round its middle at 4 m/s: a bit
    // slower than the animals run, so they catch it and bite.
    void Frame(bool heroAmongThem) {
        if (heroAmongThem) {
            angle_ += 4.0f / 12.0f * static_cast<float>(kFrame);
            hero_->transform().localPosition =
                engine::Vec3(12.0f * std::cos(angle_), 0.0f, 12.0f * std::sin(angle_));
        }
        arena_.Frame();
    }
    int Hunting() const {
        int hunting = 0;
        for (const ai::EnemyAnimal* enemy : enemies_)
            hunting += enemy->state() == ai::EnemyState::Chase || enemy->state() == ai::EnemyState::Attack;
        return hunting;
    }
    int64_t Bites() const {
        int64_t bites = 0;
        for (const ai::EnemyAnimal* enemy : enemies_)
            bites += enemy->bites();
        return bites;
    }

  private:
    void Enemy(int index) {
        const engine::Vec3 home(random_.Between(-25.0f, 25.0f), 0.0f, random_.Between(-25.0f, 25.0f));
        // Half walk a round of three waypoints, half wander.
        std::vector<engine::Vec3> waypoints;
        if (index % 2 == 0) {
            for (int w = 0; w < 3; ++w)
                waypoints.push_back(
                    home + engine::Vec3(random_.Between(-6.0f, 6.0f), 0.0f, random_.Between(-6.0f, 6.0f)));
        }
        ai::EnemyAnimal& enemy = arena_.EnemyAnimal("Enemy " + std::to_string(index), home, waypoints, false);
        enemy.gameObject().SetActive(true);
        enemies_.push_back(&enemy);
    }

    bench::Arena arena_;
    Random random_;
    engine::GameObject* hero_ = nullptr;
    std::vector<ai::EnemyAnimal*> enemies_;
    float angle_ = 0.0f;
    bool built_ = false;
};

void RunFrames(benchmark::State& state, bool heroAmongThem) {
    auto level = std::make_unique<Level>();
    if (!level->built()) {
        state.SkipWithError("no navigation mesh");
        return;
    }
    for (int i = 0; i < 600; ++i)
        level->Frame(heroAmongThem);
    const int64_t bitesBefore = level->Bites();
    int64_t hunting = 0;
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        level->Frame(heroAmongThem);
        hunting += level->Hunting();
        allocations.FrameEnded();
    }
    allocations.Report(state);
    state.counters["hunting"] =
        benchmark::Counter(static_cast<double>(hunting), benchmark::Counter::kAvgIterations);
    state.counters["bites_per_frame"] = benchmark::Counter(static_cast<double>(level->Bites() - bitesBefore),
                                                           benchmark::Counter::kAvgIterations);
}

void BM_FrameWith30EnemiesPatrolling(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_FrameWith30EnemiesPatrolling)->Unit(benchmark::kMicrosecond);

void BM_FrameWith30EnemiesHuntingTheHero(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_FrameWith30EnemiesHuntingTheHero)->Unit(benchmark::kMicrosecond);

}  // namespace
