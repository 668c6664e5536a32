// The splash: six seconds of game time, then the scene named "Menu", wherever the build list has it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/flow/FlowComponents.h"
#include "game/flow/SplashScript.h"
#include "platform/engine/Engine.h"

namespace {

struct SplashCase {
    const char* name;
    double frame;      // seconds of frame clock per frame
    double timeScale;  // of the game clock
};

void PrintTo(const SplashCase& c, std::ostream* os) {
    *os << c.name;
}

class SplashScriptTest : public testing::TestWithParam<SplashCase> {
  protected:
    SplashScriptTest() {
        game::RegisterFlowComponents(registry);
        engine.SetBuildList(
            {{"Splash", [](engine::Engine& e) { e.CreateGameObject("Splash").AddComponent<SplashScript>(); }},
             {"Level", [](engine::Engine&) {}},
             {"Menu", [](engine::Engine&) {}}});
    }
    const std::string& Scene() const { return engine.activeScene()->name(); }

    engine::ComponentRegistry registry;
    engine::Engine engine;
};

TEST_P(SplashScriptTest, LoadsTheMenuAfterSixSecondsOfGameTime) {
    const SplashCase& c = GetParam();
    engine.LoadScene(0);
    engine.Step(c.frame);  // the splash's first frame: its six seconds start here
    engine.clock().timeScale = c.timeScale;
    const double start = engine.clock().time;
    while (engine.clock().time - start < SplashScript::kSeconds - c.frame * c.timeScale - 1e-9) {
        engine.Step(c.frame);
        ASSERT_EQ(Scene(), "Splash") << "at " << engine.clock().time - start;
    }
    // The frame that reaches six seconds runs the timer; the next frame loads the menu.
    engine.Step(c.frame);
    engine.Step(c.frame);
    EXPECT_EQ(Scene(), "Menu");
}

INSTANTIATE_TEST_SUITE_P(Frames, SplashScriptTest,
                         testing::Values(SplashCase{"SixtyFramesASecond", 1.0 / 60.0, 1.0},
                                         SplashCase{"TenFramesASecond", 0.1, 1.0},
                                         SplashCase{"SlowMotion", 1.0 / 60.0, 0.5}),
                         [](const testing::TestParamInfo<SplashCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SplashScriptPauseTest, APausedClockHoldsTheSplash) {
    engine::Engine engine;
    engine.SetBuildList(
        {{"Splash", [](engine::Engine& e) { e.CreateGameObject("Splash").AddComponent<SplashScript>(); }},
         {"Menu", [](engine::Engine&) {}}});
    engine.LoadScene(0);
    engine.Step(0.1);
    engine.clock().timeScale = 0.0;
    engine.RunFor(20.0, 0.1);
    EXPECT_EQ(engine.activeScene()->name(), "Splash");
    engine.clock().timeScale = 1.0;
    engine.RunFor(6.2, 0.1);
    EXPECT_EQ(engine.activeScene()->name(), "Menu");
}

}  // namespace
