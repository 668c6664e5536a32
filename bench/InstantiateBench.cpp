// Copies made in one frame: a component's Update copies a template object (a child and a
// reference into itself) many times over, and they are destroyed at the end of the same frame. A
// frame that stays linear in the copies keeps "per_copy" the same at 1,000 and 4,000 of them.
// With a reference to an outside object as well: the copies made so far are roots too, so each
// copy looking it up among the roots would make that case grow with copies times roots.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace {

class Aim final : public engine::Component {
    POUNCE_COMPONENT(Aim)

  public:
    engine::Ref<engine::GameObject> tip;
    engine::Ref<engine::GameObject> target;
};

const engine::ComponentType& Aim::StaticType() {
    static const auto type =
        engine::TypeBuilder<Aim>("Aim").Field("tip", &Aim::tip).Field("target", &Aim::target).Build();
    return type;
}

// Copies the template `copies` times in its Update, and ends them all with the frame.
class Spawner final : public engine::Component {
    POUNCE_COMPONENT(Spawner)

  public:
    void Update() override {
        engine::Engine& engine = gameObject().engine();
        const engine::GameObject& original = *engine.Find("Template");
        for (int i = 0; i < copies; ++i) {
            engine::GameObject* copy =
                engine.Instantiate(original, {static_cast<float>(i), 0, 0}, engine::Quat{1, 0, 0, 0});
            engine.Destroy(*copy);
        }
    }
    int copies = 0;
};

const engine::ComponentType& Spawner::StaticType() {
    static const auto type =
        engine::TypeBuilder<Spawner>("Spawner").Field("copies", &Spawner::copies).Build();
    return type;
}

void BM_InstantiateInOneFrame(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    const bool outside = state.range(1) != 0;
    services::CaptureLogSink log;
    services::ServiceSet serviceSet{.log = &log};
    services::ScopedServices scope(serviceSet);
    engine::ComponentRegistry registry;
    registry.Add(Aim::StaticType());
    registry.Add(Spawner::StaticType());
    const std::string text = R"({"objects": [
        {"name": "Target"},
        {"name": "Template", "components": [{"type": "Aim",
            "fields": {"tip": "Template/Tip")" +
                             std::string(outside ? R"(, "target": "Target")" : "") +
                             R"(}}], "children": [{"name": "Tip"}]},
        {"name": "Spawner", "components": [{"type": "Spawner", "fields": {"copies": )" +
                             std::to_string(copies) + "}}]}]}";
    std::vector<std::string> problems;
    const auto scene = engine::SceneData::FromText(text, "Bench.json", problems);
    const engine::SceneContext context{registry, {}};

    engine::Engine engine;
    engine.SetBuildList({{"Bench", [&](engine::Engine& e) { scene->Instantiate(e, context, problems); }}});
    engine.LoadScene(0);
    engine.Step(1.0 / 60.0);
    for (auto _ : state)
        engine.Step(1.0 / 60.0);
    if (!problems.empty()) state.SkipWithError(problems.front().c_str());
    const auto errors = log.Texts(services::LogLevel::Error);
    if (!errors.empty()) state.SkipWithError(errors.front().c_str());
    state.counters["per_copy"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * copies,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstantiateInOneFrame)
    ->ArgNames({"copies", "outside"})
    ->ArgsProduct({{1'000, 4'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
