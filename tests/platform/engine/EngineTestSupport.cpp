/*
 * Keeps one process-wide list of recorded lines and one table of actions keyed by the exact text
 * of a line. A component's hook or handler calls Record, which appends the line and then runs the
 * matching action, so a test can act in the middle of an engine pass. Because both stores outlive
 * a single test, the fixture empties them before and after each one. The filters work on copies of
 * the lines and leave the log alone.
 */
#include "EngineTestSupport.h"

#include <algorithm>
#include <map>

namespace enginetest {
namespace {

struct Attached {
    Action action;
    bool once = false;
};

std::map<std::string, Attached>& Actions() {
    static std::map<std::string, Attached> actions;
    return actions;
}

bool StartsWithAny(std::string_view line, std::initializer_list<std::string_view> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [line](std::string_view p) { return line.starts_with(p); });
}

}  // namespace

std::vector<std::string>& Log() {
    static std::vector<std::string> lines;
    return lines;
}

// The line goes in before its action runs, so whatever the action causes is logged after it.
void Record(const std::string& line, engine::Component& source) {
    Log().push_back(line);
    auto& actions = Actions();
    const auto it = actions.find(line);
    if (it == actions.end()) return;
    // Copied out first: the action may attach or detach others.
    Action action = it->second.action;
    // Erased before the call, so a one-time action that leads to the same line again does not run
    // twice.
    if (it->second.once) actions.erase(it);
    action(source);
}

void Record(const std::string& line) {
    Log().push_back(line);
}

// Replaces whatever action the line had, including one set by Once.
void On(const std::string& line, Action action) {
    Actions()[line] = {std::move(action), false};
}

void Once(const std::string& line, Action action) {
    Actions()[line] = {std::move(action), true};
}

void ResetRecording() {
    Log().clear();
    Actions().clear();
}

std::vector<std::string> Only(const std::vector<std::string>& lines,
                              std::initializer_list<std::string_view> prefixes) {
    std::vector<std::string> kept;
    for (const auto& line : lines) {
        if (StartsWithAny(line, prefixes)) kept.push_back(line);
    }
    return kept;
}

std::vector<std::string> LifecycleOnly(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const auto& line : lines) {
        // Takes what follows the first dot: 'A.Update' gives 'Update' and is dropped. Without a
        // dot, find returns npos, npos + 1 wraps to 0, and the whole line is compared. A stamped
        // line such as 'A.Update @3' matches no hook name and is kept.
        const std::string_view hook = std::string_view(line).substr(line.find('.') + 1);
        if (hook != "FixedUpdate" && hook != "Update" && hook != "LateUpdate" && hook != "OnGUI") {
            kept.push_back(line);
        }
    }
    return kept;
}

int CountOf(const std::vector<std::string>& lines, std::string_view line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Built once, on first use. Operations are found by these names, so the strings must match those
// the tests hand to Invoke.
const engine::ComponentType& Recorder::StaticType() {
    static const auto type = engine::TypeBuilder<Recorder>("Recorder")
                                 .Operation("Ping", &Recorder::Ping)
                                 .Operation("PingAgainNow", &Recorder::PingAgainNow)
                                 .Operation("Count", &Recorder::Count)
                                 .Build();
    return type;
}

const engine::ComponentType& SecondRecorder::StaticType() {
    static const auto type = engine::TypeBuilder<SecondRecorder>("SecondRecorder").Build();
    return type;
}

const engine::ComponentType& Listener::StaticType() {
    static const auto type = engine::TypeBuilder<Listener>("Listener")
                                 .Message("Hit", &Listener::Hit)
                                 .Message("Damage", &Listener::Damage)
                                 .Message("Say", &Listener::Say)
                                 .Message("Scale", &Listener::Scale)
                                 .Message("Killed", &Listener::Killed)
                                 .Message("Step", &Listener::Step)
                                 .Message("Report", &Listener::Report)
                                 .Build();
    return type;
}

const engine::ComponentType& OtherListener::StaticType() {
    static const auto type =
        engine::TypeBuilder<OtherListener>("OtherListener").Message("Hit", &OtherListener::Hit).Build();
    return type;
}

// The header declares the engine after the log sink and the scoped services, so it is constructed
// with them in place and destroyed while they still exist.
EngineTest::EngineTest() : serviceSet{.log = &logSink}, scopedServices(serviceSet) {
    ResetRecording();
}

EngineTest::~EngineTest() {
    // Actions capture the test's locals; none may run while the engine tears down.
    ResetRecording();
}

// Lines of the load and of the first frame stay in the log; a test that wants only later calls
// must take the log first.
void EngineTest::LoadOnly(std::function<void(engine::Engine&)> build) {
    engine.SetBuildList({{"Main", std::move(build)}});
    engine.LoadScene(0);
    engine.Step(kFrame);
}

Recorder& EngineTest::Spawn(const std::string& name, engine::Transform* parent) {
    return engine.CreateGameObject(name, parent).AddComponent<Recorder>();
}

std::vector<std::string> EngineTest::TakeLog() {
    return std::exchange(Log(), {});
}

}  // namespace enginetest
