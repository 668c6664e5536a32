// Loading a scene of many objects: building it from its JSON, resolving its references, waking it,
// and replacing it with the next scene. Each layout runs at 20,000 and 40,000 objects; a cost that
// grows linearly keeps "per_object" the same at both sizes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace {

// Names another object of the scene by path, as authored references do.
class Pointer : public engine::Component {
    POUNCE_COMPONENT(Pointer)

  public:
    engine::Ref<engine::GameObject> target;
};

const engine::ComponentType& Pointer::StaticType() {
    static const auto type =
        engine::TypeBuilder<Pointer>("Pointer").Field("target", &Pointer::target).Build();
    return type;
}

// Keeps its object, and all it holds, across scene loads, as the SDK's holders do.
class Keeper : public engine::Component {
    POUNCE_COMPONENT(Keeper)

  public:
    void Awake() override { gameObject().engine().DontDestroyOnLoad(gameObject()); }
};

const engine::ComponentType& Keeper::StaticType() {
    static const auto type = engine::TypeBuilder<Keeper>("Keeper").Build();
    return type;
}

enum class Layout {
    Flat,       // every object a root, each pointing at the next root
    Wide,       // one root holding every other object, each pointing at the next sibling
    Deep,       // chains of 16 objects under one root, each pointing at the next chain's head
    Persistent  // like Wide, and the root is kept across loads as it wakes
};

std::string Entry(const std::string& name, const std::string& target, const std::string& children = "") {
    std::string entry = R"({"name": ")" + name +
                        R"(", "components": [{"type": "Pointer", "fields": {"target": ")" + target +
                        R"("}}])";
    if (!children.empty()) entry += R"(, "children": [)" + children + "]";
    return entry + "}";
}

std::string SceneText(Layout layout, int objects) {
    std::string items;
    auto add = [&items](const std::string& entry) {
        if (!items.empty()) items += ",";
        items += entry;
    };
    if (layout == Layout::Flat) {
        for (int i = 0; i < objects; ++i)
            add(Entry("Object " + std::to_string(i), "Object " + std::to_string((i + 1) % objects)));
        return R"({"objects": [)" + items + "]}";
    }
    if (layout == Layout::Deep) {
        constexpr int kChain = 16;
        const int chains = (objects - 1) / kChain;
        for (int c = 0; c < chains; ++c) {
            std::string chain;
            for (int level = kChain - 1; level >= 0; --level) {
                chain = Entry("Link", "Root/Chain " + std::to_string((c + 1) % chains), chain);
                if (level == 0) chain.replace(chain.find("Link"), 4, "Chain " + std::to_string(c));
            }
            add(chain);
        }
        return R"({"objects": [)" + Entry("Root", "Root", items) + "]}";
    }
    for (int i = 1; i < objects; ++i)
        add(Entry("Child " + std::to_string(i), "Root/Child " + std::to_string(i % (objects - 1) + 1)));
    std::string root = Entry("Root", "Root", items);
    if (layout == Layout::Persistent)
        root.replace(root.find(R"({"type": "Pointer")"), 0, R"({"type": "Keeper"}, )");
    return R"({"objects": [)" + root + "]}";
}

void LoadAndReplace(benchmark::State& state, Layout layout) {
    const int objects = static_cast<int>(state.range(0));
    services::CaptureLogSink log;
    services::ServiceSet serviceSet{.log = &log};
    services::ScopedServices scope(serviceSet);
    engine::ComponentRegistry registry;
    registry.Add(Pointer::StaticType());
    registry.Add(Keeper::StaticType());
    std::vector<std::string> problems;
    const auto scene = engine::SceneData::FromText(SceneText(layout, objects), "Bench.json", problems);
    const engine::SceneContext context{registry, {}};

    engine::Engine engine;
    engine.SetBuildList({{"Bench", [&](engine::Engine& e) { scene->Instantiate(e, context, problems); }},
                         {"Empty", [](engine::Engine&) {}}});
    for (auto _ : state) {
        engine.LoadScene(0);
        engine.Step(1.0 / 60.0);
        engine.LoadScene(1);
        engine.Step(1.0 / 60.0);
        if (layout == Layout::Persistent) {
            for (engine::GameObject* root : engine.persistentScene().RootObjects())
                engine.Destroy(*root);
            engine.Step(1.0 / 60.0);
        }
    }
    if (!problems.empty()) state.SkipWithError(problems.front().c_str());
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LoadFlatScene(benchmark::State& state) {
    LoadAndReplace(state, Layout::Flat);
}
void BM_LoadWideScene(benchmark::State& state) {
    LoadAndReplace(state, Layout::Wide);
}
void BM_LoadDeepScene(benchmark::State& state) {
    LoadAndReplace(state, Layout::Deep);
}
void BM_LoadPersistentScene(benchmark::State& state) {
    LoadAndReplace(state, Layout::Persistent);
}
BENCHMARK(BM_LoadFlatScene)->Arg(20'000)->Arg(40'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWideScene)->Arg(20'000)->Arg(40'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDeepScene)->Arg(20'000)->Arg(40'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPersistentScene)->Arg(20'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

}  // namespace
