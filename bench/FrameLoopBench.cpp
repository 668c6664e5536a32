// The cost of one frame: per component with 10,000 of them, and with 1,000 timers and 1,000
// routines coming due in every frame.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

namespace {

constexpr int kComponents = 10'000;
constexpr int kComponentsPerObject = 10;

class Spinner : public engine::Component {
    POUNCE_COMPONENT(Spinner)

  public:
    void Update() override { angle += 90.0f * static_cast<float>(engine::Time().deltaTime); }
    // Schedules itself again, so it comes due in every frame.
    void Tick() {
        ++ticks;
        Invoke("Tick", 0.0);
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

void BuildScene(engine::Engine& engine, int dueEveryFrame) {
    engine.SetBuildList({{"Bench", [](engine::Engine& e) {
                              for (int i = 0; i < kComponents / kComponentsPerObject; ++i) {
                                  auto& object = e.CreateGameObject("Object " + std::to_string(i));
                                  for (int c = 0; c < kComponentsPerObject; ++c)
                                      object.AddComponent<Spinner>();
                              }
                          }}});
    engine.LoadScene(0);
    engine.Step(1.0 / 60.0);
    auto spinners = engine.FindObjectsOfType<Spinner>();
    for (int i = 0; i < dueEveryFrame; ++i) {
        spinners[i]->Invoke("Tick", 0.0);
        spinners[i]->StartCoroutine(spinners[i]->EveryFrame());
    }
    engine.Step(1.0 / 60.0);
}

void PerComponent(benchmark::State& state) {
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameWith10kComponents(benchmark::State& state) {
    engine::Engine engine;
    BuildScene(engine, 0);
    for (auto _ : state)
        engine.Step(1.0 / 60.0);
    PerComponent(state);
}
BENCHMARK(BM_FrameWith10kComponents)->Unit(benchmark::kMicrosecond);

void BM_FrameWith1000TimersAndRoutinesDue(benchmark::State& state) {
    engine::Engine engine;
    BuildScene(engine, 1000);
    for (auto _ : state)
        engine.Step(1.0 / 60.0);
    PerComponent(state);
}
BENCHMARK(BM_FrameWith1000TimersAndRoutinesDue)->Unit(benchmark::kMicrosecond);

}  // namespace
