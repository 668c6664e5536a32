// The cost of one frame: per component with 10,000 of them, next to a bare loop of virtual calls
// over the same components; with components that override no hook; and with 1,000 timers and
// 1,000 routines coming due in every frame. Each frame case also counts its heap allocations.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kComponents = 10'000;
constexpr int kComponentsPerObject = 10;
constexpr double kFrame = 1.0 / 60.0;

class Spinner : public engine::Component {
    POUNCE_COMPONENT(Spinner)

  public:
    void Update() override { angle += 90.0f * static_cast<float>(engine::Time().deltaTime); }
    // Schedules itself again, so it comes due in every frame.
    void Tick() {
        ++ticks;
        static const engine::OperationBinding& tick = *StaticType().FindOperation("Tick");
        Invoke(tick, 0.0);
    }
    engine::Routine EveryFrame() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    }
    float angle = 0.0f;
    int ticks = 0;
};

const engine::ComponentType& Spinner::StaticType() {
    static const auto type =
        engine::TypeBuilder<Spinner>("Spinner").Operation("Tick", &Spinner::Tick).Build();
    return type;
}

// Overrides no hook, as most components of a scene do: data, or code reached from elsewhere.
class Idle final : public engine::Component {
    POUNCE_COMPONENT(Idle)
  public:
    float value = 0.0f;
};

const engine::ComponentType& Idle::StaticType() {
    static const auto type = engine::TypeBuilder<Idle>("Idle").Build();
    return type;
}

template <class T>
void BuildScene(engine::Engine& engine) {
    engine.SetBuildList({{"Bench", [](engine::Engine& e) {
                              for (int i = 0; i < kComponents / kComponentsPerObject; ++i) {
                                  auto& object = e.CreateGameObject("Object " + std::to_string(i));
                                  for (int c = 0; c < kComponentsPerObject; ++c)
                                      object.AddComponent<T>();
                              }
                          }}});
    engine.LoadScene(0);
    engine.Step(kFrame);
    engine.Step(kFrame);
}

void PerComponent(benchmark::State& state) {
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RunFrames(benchmark::State& state, engine::Engine& engine) {
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        engine.Step(kFrame);
        allocations.FrameEnded();
    }
    allocations.Report(state);
    PerComponent(state);
}

template <class T>
void RunFramesOf10k(benchmark::State& state) {
    engine::Engine engine;
    BuildScene<T>(engine);
    RunFrames(state, engine);
}

void BM_FrameWith10kComponents(benchmark::State& state) {
    RunFramesOf10k<Spinner>(state);
}
BENCHMARK(BM_FrameWith10kComponents)->Unit(benchmark::kMicrosecond);

// What the frame's Update pass costs at the least: one virtual call per component.
void BM_BareVirtualLoop10k(benchmark::State& state) {
    engine::Engine engine;
    BuildScene<Spinner>(engine);
    const auto spinners = engine.FindObjectsOfType<Spinner>();
    const std::vector<engine::Component*> components(spinners.begin(), spinners.end());
    for (auto _ : state) {
        for (engine::Component* component : components)
            component->Update();
        benchmark::ClobberMemory();
    }
    PerComponent(state);
}
BENCHMARK(BM_BareVirtualLoop10k)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10kComponentsOverridingNothing(benchmark::State& state) {
    RunFramesOf10k<Idle>(state);
}
BENCHMARK(BM_FrameWith10kComponentsOverridingNothing)->Unit(benchmark::kMicrosecond);

void BM_FrameWith1000TimersAndRoutinesDue(benchmark::State& state) {
    engine::Engine engine;
    BuildScene<Spinner>(engine);
    auto spinners = engine.FindObjectsOfType<Spinner>();
    for (int i = 0; i < 1000; ++i) {
        spinners[i]->Invoke("Tick", 0.0);
        spinners[i]->StartCoroutine(spinners[i]->EveryFrame());
    }
    engine.Step(kFrame);
    RunFrames(state, engine);
}
BENCHMARK(BM_FrameWith1000TimersAndRoutinesDue)->Unit(benchmark::kMicrosecond);

}  // namespace
