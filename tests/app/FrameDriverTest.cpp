// The frame driver over a front end that plays back what each case gives it: the order of a
// frame's calls, focus changes pausing the app, what ends a run, and the player's input and a
// script's actions reaching the game between frames.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/pounce/FrameDriver.h"
#include "app/pounce/Script.h"
#include "platform/desktop/FrontEnd.h"
#include "platform/engine/Pressable.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"

namespace {

using desktop::FrontEndEvent;
using pounce::FrameDriver;
using pounce::Script;
using Outcome = pounce::FrameDriver::Outcome;

constexpr double kStep = 0.25;

// Writes down every call; frames count from 1, as the driver steps them.
class PlaybackFrontEnd final : public desktop::FrontEnd {
  public:
    void Start() override { calls.push_back("start"); }
    void PollEvents(const std::function<void(FrontEndEvent)>& handle) override {
        calls.push_back("poll");
        for (const FrontEndEvent event : eventsBefore[frame_ + 1])
            handle(event);
    }
    std::optional<double> NextFrameStep() override {
        calls.push_back("step");
        if (frame_ + 1 == noStepFor) return std::nullopt;
        ++frame_;
        return kStep;
    }
    void DrawFrame(const engine::Engine& engine, const desktop::Overlays& overlays) override {
        calls.push_back("draw at " + std::to_string(engine.clock().unscaledTime));
        overlaysDrawn = overlays;
    }
    void PresentFrame() override { calls.push_back("present"); }
    desktop::UiInput TakeInput() override {
        calls.push_back("input");
        return std::exchange(inputAfter[frame_], {});
    }
    services::UrlOpener& links() override { return links_; }
    input::InputState& input() override { return input_; }

    std::map<int, std::vector<FrontEndEvent>> eventsBefore;
    std::map<int, desktop::UiInput> inputAfter;
    int noStepFor = 0;  // the frame it gives no step for; 0: none
    std::vector<std::string> calls;
    desktop::Overlays overlaysDrawn;

  private:
    int frame_ = 0;
    services::RecordingUrlOpener links_;
    input::InputState input_;
};

// What the app hears of pauses and its quit.
class AppListener : public engine::Component {
    POUNCE_COMPONENT(AppListener)

  public:
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { heard.push_back("quit"); }

    static inline std::vector<std::string> heard;
};

const engine::ComponentType& AppListener::StaticType() {
    static const auto type = engine::TypeBuilder<AppListener>("AppListener").Build();
    return type;
}

class FrameDriverTest : public testing::Test {
  protected:
    FrameDriverTest() : scope_(set_) {
        AppListener::heard.clear();
        engine_.CreateGameObject("App").AddComponent<AppListener>();
    }

    Outcome Run(std::optional<double> seconds, const Script* script = nullptr) {
        FrameDriver driver(engine_, frontEnd_, ads_, alerts_, &quitSignal_);
        return driver.Run(seconds, script);
    }

    ui::Button& MakeButton(const std::string& name) {
        auto& button = engine_.CreateGameObject(name).AddComponent<ui::Button>();
        button.onClick.Add([this, name] { pressed_.push_back(name + " at " + Now()); });
        return button;
    }
    std::string Now() const { return std::to_string(engine_.clock().unscaledTime); }

    services::CaptureLogSink log_;
    services::ServiceSet set_{&log_};
    services::ScopedServices scope_;
    engine::Engine engine_;
    vendors::AdDisplay ads_;
    vendors::android::AlertBoxes alerts_;
    std::atomic<bool> quitSignal_{false};
    PlaybackFrontEnd frontEnd_;
    std::vector<std::string> pressed_;
};

TEST_F(FrameDriverTest, EachFrameGoesThroughTheFrontEndInOneOrder) {
    EXPECT_EQ(Run(2 * kStep), Outcome::Finished);

    EXPECT_EQ(frontEnd_.calls,
              (std::vector<std::string>{"start", "poll", "step", "draw at 0.250000", "present", "input",
                                        "poll", "step", "draw at 0.500000", "present", "input"}));
    EXPECT_EQ(frontEnd_.overlaysDrawn.ads, &ads_);
    EXPECT_EQ(frontEnd_.overlaysDrawn.alerts, &alerts_);
    EXPECT_EQ(AppListener::heard, std::vector<std::string>{"quit"});
    // The front end draws only while the driver runs it.
    engine_.Step(kStep);
    EXPECT_EQ(frontEnd_.calls.size(), 11u);
}

TEST_F(FrameDriverTest, TheAppIsPausedWhileTheWindowHasNoFocus) {
    // A window gains focus as it opens, and may report a change twice.
    frontEnd_.eventsBefore = {{1, {FrontEndEvent::FocusGained}},
                              {2, {FrontEndEvent::FocusLost, FrontEndEvent::FocusLost}},
                              {4, {FrontEndEvent::FocusGained}}};
    Run(5 * kStep);
    EXPECT_EQ(AppListener::heard, (std::vector<std::string>{"pause", "resume", "quit"}));
}

struct EndCase {
    std::string name;
    std::optional<double> seconds;
    std::map<int, std::vector<FrontEndEvent>> eventsBefore;
    int noStepFor;
    bool quitSignalled;
    Outcome outcome;
    int frames;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameDriverEndTest : public FrameDriverTest, public testing::WithParamInterface<EndCase> {};

TEST_P(FrameDriverEndTest, TheRunEndsBeforeTheNextFrameAndTheAppQuits) {
    const EndCase& c = GetParam();
    frontEnd_.eventsBefore = c.eventsBefore;
    frontEnd_.noStepFor = c.noStepFor;
    quitSignal_ = c.quitSignalled;
    EXPECT_EQ(Run(c.seconds), c.outcome);
    EXPECT_EQ(engine_.clock().frameCount, c.frames);
    EXPECT_EQ(AppListener::heard, std::vector<std::string>{"quit"});
}

INSTANTIATE_TEST_SUITE_P(
    FrameDriver, FrameDriverEndTest,
    testing::Values(
        EndCase{"TheSecondsRunOut", 3 * kStep, {}, 0, false, Outcome::Finished, 3},
        EndCase{"TheWindowIsClosed", std::nullopt, {{4, {FrontEndEvent::Quit}}}, 0, false, Outcome::Quit, 3},
        EndCase{"TheFrontEndCannotGoOn", std::nullopt, {}, 3, false, Outcome::TransferTimedOut, 2},
        EndCase{"AQuitSignal", 3 * kStep, {}, 0, true, Outcome::Quit, 0}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST_F(FrameDriverTest, ThePlayersInputReachesTheGameAfterItsFrame) {
    ui::Button& play = MakeButton("Play");
    ui::Button& gone = MakeButton("Gone");
    ui::Button& leave = MakeButton("Leave");
    leave.onClick.Add([this] { engine_.Quit(); });
    engine_.Destroy(gone.gameObject());
    alerts_.Show("first");
    alerts_.Show("second");
    frontEnd_.inputAfter[2] = {{engine::Ref<ui::Button>(&play), engine::Ref<ui::Button>(&gone)}, true};
    // Nothing reaches the game once it has quit.
    frontEnd_.inputAfter[3] = {{engine::Ref<ui::Button>(&leave), engine::Ref<ui::Button>(&play)}, false};

    EXPECT_EQ(Run(10 * kStep), Outcome::Quit);
    EXPECT_EQ(pressed_, (std::vector<std::string>{"Play at 0.500000", "Leave at 0.750000"}));
    EXPECT_EQ(alerts_.open(), std::vector<std::string>{"first"});
    EXPECT_EQ(engine_.clock().frameCount, 3);
}

// A button and a counter with named operations, recording what reaches them.
class Panel : public engine::Component, public engine::Pressable {
    POUNCE_COMPONENT(Panel)

  public:
    void Press() override { events.push_back("press@" + std::to_string(engine::Time().unscaledTime)); }
    void Add(int n) { total += n; }
    void Reset() { total = 0; }
    void OnApplicationPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { events.push_back("quit"); }

    static inline std::vector<std::string> events;
    static inline int total = 0;
};

const engine::ComponentType& Panel::StaticType() {
    static const auto type = engine::TypeBuilder<Panel>("Panel")
                                 .Operation("Add", &Panel::Add)
                                 .Operation("Reset", &Panel::Reset)
                                 .Build();
    return type;
}

// Scripted runs: each action after the first frame that reaches its time, on the scene loaded then.
class ScriptRunTest : public FrameDriverTest {
  protected:
    ScriptRunTest() {
        Panel::events.clear();
        Panel::total = 0;
        engine_.SetBuildList({{"Main", [](engine::Engine& e) {
                                   e.CreateGameObject("Canvas").AddComponent<Panel>();
                                   e.CreateGameObject("Hidden").SetActive(false);
                               }}});
        engine_.LoadScene(0);
    }

    Outcome Run(const std::string& text, double seconds) {
        std::string error;
        const auto script = Script::Parse(text, error);
        EXPECT_TRUE(script) << error;
        return FrameDriverTest::Run(seconds, &*script);
    }
};

TEST_F(ScriptRunTest, ActionsRunAtTheirTimesAndTheRunEndsWithQuit) {
    const auto outcome =
        Run("1 press Canvas\n"
            "1 call Canvas Panel Add 4\n"
            "1.5 call Canvas Panel Add 3\n"
            "2 pause\n"
            "2.25 resume\n",
            3.0);
    EXPECT_EQ(outcome, Outcome::Finished);
    EXPECT_EQ(Panel::total, 7);
    EXPECT_EQ(Panel::events, (std::vector<std::string>{"press@1.000000", "pause", "resume", "quit"}));
    EXPECT_DOUBLE_EQ(engine_.clock().unscaledTime, 3.0);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ScriptRunTest, QuitStopsTheRunEarly) {
    EXPECT_EQ(Run("0.5 quit\n5 call Canvas Panel Add 1\n", 10.0), Outcome::Quit);
    EXPECT_EQ(Panel::events, std::vector<std::string>{"quit"});
    EXPECT_EQ(Panel::total, 0);
    EXPECT_DOUBLE_EQ(engine_.clock().unscaledTime, 0.5);
}

TEST_F(ScriptRunTest, ActionsThatReachNothingAreReportedAndTheRunGoesOn) {
    Run("0 press Nowhere\n"
        "0 press Hidden\n"
        "0 call Canvas Panel Fly\n"
        "0 call Canvas Panel Add\n"
        "0 call Canvas Door Open\n"
        "1 call Canvas Panel Add 2\n",
        2.0);
    EXPECT_EQ(Panel::total, 2);
    EXPECT_EQ(log_.Texts(services::LogLevel::Error),
              (std::vector<std::string>{"script line 1: no active object at 'Nowhere'",
                                        "script line 2: no active object at 'Hidden'",
                                        "script line 3: Panel has no operation Fly without arguments",
                                        "script line 4: Panel has no operation Add without arguments",
                                        "script line 5: no Door on 'Canvas'"}));
}

}  // namespace
