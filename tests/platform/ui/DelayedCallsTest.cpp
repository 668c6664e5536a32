// A scene's own timer: its authored calls run once, when their delay of game time is up.
#include "platform/ui/DelayedCalls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "platform/services/Services.h"
#include "platform/ui/UiComponents.h"

namespace {

// What the calls reach: it writes down each operation it is given.
class Recorder final : public engine::Component {
    // Supplies the declaration of StaticType, which is defined below the class.
    POUNCE_COMPONENT(Recorder)
  public:
    void Ring() { heard.push_back("Ring"); }
    void Count(int n) { heard.push_back("Count " + std::to_string(n)); }
    std::vector<std::string> heard;
};

// The type is built on the first call and then shared, so the returned reference stays valid. The
// strings given to Operation are the names a scene's calls use; "Missing" is left out, so that a
// call to it has nothing to find.
const engine::ComponentType& Recorder::StaticType() {
    static const auto type = engine::TypeBuilder<Recorder>("Recorder")
                                 .Operation("Ring", &Recorder::Ring)
                                 .Operation("Count", &Recorder::Count)
                                 .Build();
    return type;
}

constexpr double kStep = 0.02;

// The timer is set up from scene text, so the tests cover the authored fields as well as the
// countdown. Both component types must be in the registry before Instantiate, since the scene
// knows them only by name.
class DelayedCallsTest : public testing::Test {
  protected:
    DelayedCallsTest() : serviceSet{.log = &logSink}, scopedServices(serviceSet) {
        ui::RegisterComponents(registry);
        registry.Add(Recorder::StaticType());
        std::vector<std::string> problems;
        engine::SceneData::FromText(R"({"objects": [
            {"name": "Bell", "components": [{"type": "Recorder"}]},
            {"name": "Timer", "components": [{"type": "DelayedCalls", "fields": {"delay": 0.5, "calls": [
                {"object": "Bell", "component": "Recorder", "operation": "Ring"},
                {"object": "Bell", "component": "Recorder", "operation": "Count", "argument": 3},
                {"object": "Bell", "component": "Recorder", "operation": "Missing"}]}}]}]})",
                                    "Level.json", problems)
            ->Instantiate(engine, engine::SceneContext{registry, "/nonexistent"}, problems);
        // The call to "Missing" is no loading problem; it is reported only when the timer runs it.
        EXPECT_EQ(problems, std::vector<std::string>{});
        bell = engine.Find("Bell")->GetComponent<Recorder>();
    }

    void Seconds(double seconds) {
        // Adding 0.5 rounds to the nearest whole step. The cast alone would lose a step whenever
        // the division lands just below a whole number.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i)
            engine.Step(kStep);
    }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
    engine::ComponentRegistry registry;
    engine::Engine engine;
    Recorder* bell = nullptr;
};

TEST_F(DelayedCallsTest, TheCallsRunOnceInTheirOrderWhenTheDelayIsUp) {
    // 20 steps bring the time to 0.4, short of the 0.5 delay. The next 10 bring it to 0.6, far
    // enough past that rounding in the summed steps cannot decide the result.
    Seconds(0.4);
    EXPECT_TRUE(bell->heard.empty());
    Seconds(0.2);
    EXPECT_EQ(bell->heard, (std::vector<std::string>{"Ring", "Count 3"}));
    EXPECT_EQ(logSink.Texts(services::LogLevel::Error),
              std::vector<std::string>{"DelayedCalls: no operation Recorder.Missing on 'Bell'"});
    Seconds(2.0);
    EXPECT_EQ(bell->heard.size(), 2u) << "once";
}

TEST_F(DelayedCallsTest, AStoppedClockHoldsTheTimerAndAGoneTargetIsNoCall) {
    engine.clock().timeScale = 0.0;
    // Twice the delay in steps, but at a time scale of 0 none of it counts as game time.
    Seconds(1.0);
    EXPECT_TRUE(bell->heard.empty());
    engine.clock().timeScale = 1.0;
    // `bell` must not be read from here on, as its object is being destroyed, so the test looks at
    // the log instead. A vanished target is silent, unlike an unknown operation on a live one.
    engine.Destroy(bell->gameObject());
    Seconds(1.0);
    EXPECT_EQ(logSink.Texts(services::LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
