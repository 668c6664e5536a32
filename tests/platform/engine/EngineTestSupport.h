#pragma once
// Components and a fixture shared by the engine tests. Every hook a test component receives is
// written to one process-wide log as "Label.Hook", so a test reads the engine's call order
// directly; a test can attach an action to any such line to act from inside the engine's pass.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MessageArg.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace enginetest {

using Action = std::function<void(engine::Component&)>;

std::vector<std::string>& Log();
// Appends a line, then runs the action attached to it, if any.
void Record(const std::string& line, engine::Component& source);
void Record(const std::string& line);
// Runs `action` every time `line` is recorded, or only the next time.
void On(const std::string& line, Action action);
void Once(const std::string& line, Action action);
void ResetRecording();

// The lines that start with one of `prefixes`.
std::vector<std::string> Only(const std::vector<std::string>& lines,
                              std::initializer_list<std::string_view> prefixes);
// The lines without the hooks that run every frame (FixedUpdate, Update, LateUpdate, OnGUI).
std::vector<std::string> LifecycleOnly(const std::vector<std::string>& lines);
int CountOf(const std::vector<std::string>& lines, std::string_view line);

// Records every hook, labelled with its object's name.
class Recorder : public engine::Component {
    POUNCE_COMPONENT(Recorder)
  public:
    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Hook("OnEnable"); }
    void Start() override { Hook("Start"); }
    void FixedUpdate() override { Hook("FixedUpdate"); }
    void Update() override { Hook("Update"); }
    void LateUpdate() override { Hook("LateUpdate"); }
    void OnGUI() override { Hook("OnGUI"); }
    void OnApplicationPause(bool paused) override { Hook(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Hook("Quit"); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }

    // Named operations, for Invoke.
    void Ping() { Hook("Ping"); }
    void PingAgainNow() {
        Hook("PingAgainNow");
        Invoke("Ping", 0.0);
    }
    void Count(int n) { Hook("Count(" + std::to_string(n) + ")"); }

  protected:
    virtual std::string Label() const { return gameObject().name(); }
    void Hook(std::string_view hook) { Record(Label() + "." + std::string(hook), *this); }
};

// A second recorder type, so one object can carry two; labelled "Name#2".
class SecondRecorder final : public Recorder {
    POUNCE_COMPONENT(SecondRecorder)
  protected:
    std::string Label() const override { return gameObject().name() + "#2"; }
};

// Handles messages of every argument kind.
// A record a message carries whole, and another that no handler takes.
struct NoteRecord final : engine::MessageRecord {
    explicit NoteRecord(std::string note) : text(std::move(note)) {}
    std::string text;
};
struct OtherRecord final : engine::MessageRecord {};

class Listener final : public engine::Component {
    POUNCE_COMPONENT(Listener)
  public:
    void Hit() { Record(gameObject().name() + ".Hit", *this); }
    void Damage(int amount) {
        Record(gameObject().name() + ".Damage(" + std::to_string(amount) + ")", *this);
    }
    void Say(const std::string& text) { Record(gameObject().name() + ".Say(" + text + ")", *this); }
    void Scale(float factor) {
        Record(gameObject().name() + ".Scale(" + std::to_string(factor) + ")", *this);
    }
    void Killed(engine::Ref<engine::GameObject> killer) {
        Record(gameObject().name() + ".Killed(" + (killer ? killer->name() : "nobody") + ")", *this);
    }
    void Step(engine::Vec3 at) { Record(gameObject().name() + ".Step(" + std::to_string(at.x) + ")", *this); }
    void Report(const NoteRecord& note) { Record(gameObject().name() + ".Report(" + note.text + ")", *this); }
};

// Another handler of "Hit" only, labelled "Name#other".
class OtherListener final : public engine::Component {
    POUNCE_COMPONENT(OtherListener)
  public:
    void Hit() { Record(gameObject().name() + "#other.Hit", *this); }
};

// Something a routine can wait on, like an HTTP request.
struct Pending {
    bool done = false;
    bool IsDone() const { return done; }
};

// An engine with captured logs, and shorthands for one-scene setups.
class EngineTest : public testing::Test {
  protected:
    static constexpr double kFrame = 0.02;  // one fixed step per frame at the default fixed rate

    EngineTest();
    ~EngineTest() override;

    // Makes `build` scene 0 of the build list, loads it and runs its first frame.
    void LoadOnly(std::function<void(engine::Engine&)> build);
    // Adds a Recorder to a new object of the active scene (under `parent`, if given).
    Recorder& Spawn(const std::string& name, engine::Transform* parent = nullptr);
    // The recorded lines since the last call.
    std::vector<std::string> TakeLog();
    std::vector<std::string> Errors() const { return logSink.Texts(services::LogLevel::Error); }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
    engine::Engine engine;
};

}  // namespace enginetest
