// The frame driver over a front end that plays back what each case gives it: the order of a
// frame's calls, focus changes pausing the app, what ends a run, and the player's input and a
// script's actions reaching the game between frames: keys, buttons, motion and drags read by game
// code in the frame after them, and print's lines.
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
#include "platform/input/Controls.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/media/TrackingMixer.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/GUI.h"
#include "platform/ui/GuiPass.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

// An authored record, which has no read-out of its own.
namespace print_test {
struct Pair {
    int a = 0;
};
}  // namespace print_test

// Gives the record what a field needs to be read from authored data, a kind and a Read, but no
// Describe. Because of that, print refuses a lone Pair with "is a record, which has no read-out"
// and shows a vector of them as a count of items.
template <>
struct engine::FieldTraits<print_test::Pair> {
    static constexpr std::string_view kKind = "record";
    static std::optional<std::string> Read(const FieldSource& s, print_test::Pair& out) {
        return ReadRecord(s, out, {Member("a", &print_test::Pair::a)});
    }
};

namespace {

using desktop::FrontEndEvent;
using pounce::FrameDriver;
using pounce::Script;
using Outcome = pounce::FrameDriver::Outcome;

// A quarter is exact in binary floating point, so sums of steps carry no rounding: three frames
// reach exactly 0.75. The cases depend on this when they compare clock times as text and place
// script actions on frame boundaries.
constexpr double kStep = 0.25;

// Writes down every call; frames count from 1, as the driver steps them.
class PlaybackFrontEnd final : public desktop::FrontEnd {
  public:
    void Start() override { calls.push_back("start"); }
    // frame_ counts the frames already stepped, so frame_ + 1 is the one about to run. Events
    // under key 4 are therefore handed over after three whole frames and before the fourth is
    // stepped.
    void PollEvents(const std::function<void(FrontEndEvent)>& handle) override {
        calls.push_back("poll");
        for (const FrontEndEvent event : eventsBefore[frame_ + 1])
            handle(event);
    }
    std::optional<double> NextFrameStep() override {
        calls.push_back("step");
        // Returns before frame_ moves on, so the refused frame is not counted. With noStepFor at 0
        // the test can't match, since frame_ + 1 is at least 1.
        if (frame_ + 1 == noStepFor) return std::nullopt;
        ++frame_;
        return kStep;
    }
    // The clock has already advanced when this runs, so the first frame is noted as 0.250000 and
    // not as zero. The overlays are kept so that a case can check, after the run, which ad and
    // alert objects the driver passed along.
    void DrawFrame(const engine::Engine& engine, const desktop::Overlays& overlays) override {
        calls.push_back("draw at " + std::to_string(engine.clock().unscaledTime));
        overlaysDrawn = overlays;
    }
    void PresentFrame() override { calls.push_back("present"); }
    desktop::UiInput TakeInput() override {
        calls.push_back("input");
        // The exchange empties the entry as it hands it over, so a frame's presses are delivered
        // once even if the driver asks again. The key is the frame just drawn, because step has
        // already raised frame_.
        return std::exchange(inputAfter[frame_], {});
    }
    services::UrlOpener& links() override { return links_; }
    media::AudioMixer& audio() override { return audio_; }
    // A case can reach the same state the driver runs with and set it up before the run, as the
    // locked mouse case does.
    input::InputState& input() override { return input_; }

    std::map<int, std::vector<FrontEndEvent>> eventsBefore;
    std::map<int, desktop::UiInput> inputAfter;
    int noStepFor = 0;  // the frame it gives no step for; 0: none
    std::vector<std::string> calls;
    desktop::Overlays overlaysDrawn;

  private:
    int frame_ = 0;
    services::RecordingUrlOpener links_;
    media::TrackingMixer audio_;
    input::InputState input_;
};

// What the app hears of pauses and its quit.
class AppListener : public engine::Component {
    POUNCE_COMPONENT(AppListener)

  public:
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { heard.push_back("quit"); }

    // Static so that a case can read it without holding the component. It outlives each test's
    // engine, so the fixture has to clear it before a new listener is added.
    static inline std::vector<std::string> heard;
};

const engine::ComponentType& AppListener::StaticType() {
    // The type is built on the first call and shared from then on. Returning a reference is fine
    // because a function-local static lives until the program ends.
    static const auto type = engine::TypeBuilder<AppListener>("AppListener").Build();
    return type;
}

// Holds the world a run needs. Members are built in the order declared and destroyed in reverse:
// the log comes before the service set that points to it, the set before the scope that installs
// it, and the engine last of these, so the services are still installed while the engine is torn
// down. Keep that order when adding members.
class FrameDriverTest : public testing::Test {
  protected:
    FrameDriverTest() : scope_(set_) {
        AppListener::heard.clear();
        engine_.CreateGameObject("App").AddComponent<AppListener>();
    }

    Outcome Run(std::optional<double> seconds, const Script* script = nullptr) {
        // Each run gets its own driver, which is gone when Run returns. A case can then step the
        // engine by itself and see that nothing more reaches the front end. A null script means a
        // run without scripted actions.
        FrameDriver driver(engine_, frontEnd_, ads_, alerts_, &quitSignal_);
        return driver.Run(seconds, script);
    }
    // Parses the script text first and shows the parser's message if that fails. The parsed script
    // is a local that stays alive for the whole run, as the driver gets a pointer to it.
    Outcome Run(const std::string& text, double seconds) {
        std::string error;
        const auto script = Script::Parse(text, error);
        EXPECT_TRUE(script) << error;
        return Run(seconds, &*script);
    }

    ui::Button& MakeButton(const std::string& name) {
        auto& button = engine_.CreateGameObject(name).AddComponent<ui::Button>();
        // The name is captured by value because the parameter is a reference that may be gone by
        // the time of a click. Now() is called inside the handler, so the note holds the time of
        // the press and not that of the setup.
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
    // Two steps of 0.25 fill the 0.5 seconds, so the run makes two frames. The app still hears
    // quit, although nobody asked for it: running out of time ends the app too.
    EXPECT_EQ(Run(2 * kStep), Outcome::Finished);

    EXPECT_EQ(frontEnd_.calls,
              (std::vector<std::string>{"start", "poll", "step", "draw at 0.250000", "present", "input",
                                        "poll", "step", "draw at 0.500000", "present", "input"}));
    EXPECT_EQ(frontEnd_.overlaysDrawn.ads, &ads_);
    EXPECT_EQ(frontEnd_.overlaysDrawn.alerts, &alerts_);
    EXPECT_EQ(AppListener::heard, std::vector<std::string>{"quit"});
    // The front end draws only while the driver runs it.
    engine_.Step(kStep);
    // One start and two frames of five calls make 11. A step made after the run must leave that
    // count as it was.
    EXPECT_EQ(frontEnd_.calls.size(), 11u);
}

// Focus is treated as a state and not as a stream of events. The gain before frame 1 changes
// nothing, the double loss before frame 2 gives one pause, and the gain before frame 4 gives the
// one resume. Frames keep being stepped while paused, or the fourth would not be reached.
TEST_F(FrameDriverTest, TheAppIsPausedWhileTheWindowHasNoFocus) {
    // A window gains focus as it opens, and may report a change twice.
    frontEnd_.eventsBefore = {{1, {FrontEndEvent::FocusGained}},
                              {2, {FrontEndEvent::FocusLost, FrontEndEvent::FocusLost}},
                              {4, {FrontEndEvent::FocusGained}}};
    Run(5 * kStep);
    EXPECT_EQ(AppListener::heard, (std::vector<std::string>{"pause", "resume", "quit"}));
}

// One way for a run to end. Without seconds the run has no time limit, so the event or the refused
// step has to end it. frames is the number of engine frames expected to have been stepped by then.
struct EndCase {
    std::string name;
    std::optional<double> seconds;
    std::map<int, std::vector<FrontEndEvent>> eventsBefore;
    int noStepFor;
    bool quitSignalled;
    Outcome outcome;
    int frames;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// output. Without it the struct would be dumped as raw bytes.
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

// The frame counts show that an ending takes effect before the frame it precedes. A quit event
// before frame 4 leaves 3 frames, a refused step for frame 3 leaves 2, and a signal raised before
// the run leaves 0, even though there was time for three.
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
    // This second handler joins the one from MakeButton, so a press on Leave is both noted and
    // ends the run, well before the 2.5 seconds are over.
    leave.onClick.Add([this] { engine_.Quit(); });
    engine_.Destroy(gone.gameObject());
    alerts_.Show("first");
    alerts_.Show("second");
    // Taken after frame 2, at 0.5 s. Play is pressed, while Gone, destroyed before the run, adds
    // nothing to pressed_. The true flag closes one alert, the one shown last, which leaves
    // "first" open.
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
    // Runs after the base fixture is complete, so the engine exists. The build list has to be set
    // before LoadScene(0), which picks its first entry. The inactive object serves the case where
    // a script names something that exists but can't be pressed.
    ScriptRunTest() {
        Panel::events.clear();
        Panel::total = 0;
        engine_.SetBuildList({{"Main", [](engine::Engine& e) {
                                   e.CreateGameObject("Canvas").AddComponent<Panel>();
                                   e.CreateGameObject("Hidden").SetActive(false);
                               }}});
        engine_.LoadScene(0);
    }
};

// The two Add calls give 4 + 3 = 7, and the press is stamped 1.000000, the frame that first
// reaches its time. Between 2 and 2.25 the app is paused, yet the unscaled clock still runs on to
// 3.0, so later actions and the end of the run are not held up.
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
    // The second frame reaches 0.5 and the quit stops the run there. The action at 5 is not
    // carried out, even though the limit of 10 seconds would have left time for it.
    EXPECT_EQ(Run("0.5 quit\n5 call Canvas Panel Add 1\n", 10.0), Outcome::Quit);
    EXPECT_EQ(Panel::events, std::vector<std::string>{"quit"});
    EXPECT_EQ(Panel::total, 0);
    EXPECT_DOUBLE_EQ(engine_.clock().unscaledTime, 0.5);
}

// Actions at time 0 run after the first frame, in the order written, and errors name script lines
// counted from 1. The fourth line shows that operations are matched by their arguments as well as
// by name: Add exists but takes a number. The last action still runs, so a failed one does not
// stop the script.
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

// Reads input through the input layer in every Update, as game code does, one line a frame.
class InputProbe : public engine::Component {
    POUNCE_COMPONENT(InputProbe)

  public:
    // Writes the state as this frame's game code sees it. In each group of three, H stands for
    // held, D for went down in this frame and U for went up in this frame, so "HD-" is a fresh
    // press and "--U" a release. Cutting the time to four characters gives "0.25" and is enough
    // for runs shorter than ten seconds.
    void Update() override {
        using input::Input;
        const auto edges = [](bool held, bool down, bool up) {
            return std::string(held ? "H" : "-") + (down ? "D" : "-") + (up ? "U" : "-");
        };
        const auto vec = [](engine::Vec2 v) { return engine::FieldTraits<engine::Vec2>::Describe(v); };
        lines.push_back(
            std::to_string(engine::Time().unscaledTime).substr(0, 4) + ": W " +
            edges(Input::GetKey(input::Key::W), Input::GetKeyDown(input::Key::W),
                  Input::GetKeyUp(input::Key::W)) +
            ", left " +
            edges(Input::GetMouseButton(0), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0)) +
            ", delta " + vec(Input::mouseDelta()) + ", move " + vec(input::Controls::Move()) + ", fire " +
            (input::Controls::Fire() ? "true" : "false") + ", run " +
            (input::Controls::Run() ? "true" : "false") + ", zoom " +
            engine::FieldTraits<float>::Describe(input::Controls::Zoom()));
    }

    static inline std::vector<std::string> lines;
};

const engine::ComponentType& InputProbe::StaticType() {
    static const auto type = engine::TypeBuilder<InputProbe>("InputProbe").Build();
    return type;
}

// Print shows an enum field as its underlying number, so Mode::Two comes out as 2.
enum class Mode : int { One = 1, Two = 2 };

// One field of every kind print reads out.
class Gauge : public engine::Component {
    POUNCE_COMPONENT(Gauge)

  public:
    bool on = true;
    int count = -3;
    float ratio = 0.1f;
    std::string label = "Big cat";
    engine::Vec2 size{2.5f, -1.0f};
    engine::Vec3 at{0.0f, 1e-3f, 400.0f};
    Mode mode = Mode::Two;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> nothing;
    engine::Ref<input::Joystick> stick;
    std::optional<int> limit;
    std::vector<int> steps{1, 2, 3};
    std::vector<std::string> names{"a", "b"};
    std::vector<print_test::Pair> pairs{{1}, {2}};
    print_test::Pair pair;
};

// The names given here are what a script's print looks up. A member left out would be reported as
// "no field", as speed is in one of the cases.
const engine::ComponentType& Gauge::StaticType() {
    static const auto type = engine::TypeBuilder<Gauge>("Gauge")
                                 .Field("on", &Gauge::on)
                                 .Field("count", &Gauge::count)
                                 .Field("ratio", &Gauge::ratio)
                                 .Field("label", &Gauge::label)
                                 .Field("size", &Gauge::size)
                                 .Field("at", &Gauge::at)
                                 .Field("mode", &Gauge::mode)
                                 .Field("target", &Gauge::target)
                                 .Field("nothing", &Gauge::nothing)
                                 .Field("stick", &Gauge::stick)
                                 .Field("limit", &Gauge::limit)
                                 .Field("steps", &Gauge::steps)
                                 .Field("names", &Gauge::names)
                                 .Field("pairs", &Gauge::pairs)
                                 .Field("pair", &Gauge::pair)
                                 .Build();
    return type;
}

// A player with a probe and a HUD with a move stick 200 units across at (-400, -200) on the canvas.
class ScriptInputTest : public FrameDriverTest {
  protected:
    ScriptInputTest() {
        InputProbe::lines.clear();
        // The base fixture has already installed the service set, and the store is added to it
        // afterwards. The scripted "print store" lines read their numbers through this pointer.
        set_.store = &store_;
        engine_.CreateGameObject("Player").AddComponent<InputProbe>();
        engine::GameObject& hud = engine_.CreateGameObject("Hud");
        hud.transform().localPosition = {1.0f, 2.0f, 3.0f};
        engine::GameObject& stick = engine_.CreateGameObject("Stick");
        // Passing false keeps the child's local position relative to its parent and not its place
        // in the world. The stick therefore ends up at (1, 2, 3) + (0.5, 0, 0) = (1.5, 2, 3), the
        // position print reports.
        stick.transform().SetParent(&hud.transform(), false);
        stick.transform().localPosition = {0.5f, 0.0f, 0.0f};
        auto& rect = stick.AddComponent<ui::RectTransform>();
        rect.anchoredPosition = {-400.0f, -200.0f};
        // With 200 units across, the stick reaches its edge 100 units from the centre. A drag of
        // 100 therefore gives a full move of 1 and a drag of 50 gives 0.5.
        rect.sizeDelta = {200.0f, 200.0f};
        stick_ = &stick.AddComponent<input::Joystick>();
        engine::GameObject& gauge = engine_.CreateGameObject("Gauge");
        gauge.transform().SetParent(&hud.transform(), false);
        gauge_ = &gauge.AddComponent<Gauge>();
        gauge_->target = &stick;
        gauge_->stick = stick_;
        engine_.CreateGameObject("Hidden").SetActive(false);
    }

    services::MemoryKeyValueStore store_;
    input::Joystick* stick_ = nullptr;
    Gauge* gauge_ = nullptr;
};

// An action at a given time takes place after that frame, so the probe sees it one step later: W
// pressed at 0.25 reads "HD-" at 0.50. The motion of 30 over 0.5 s is shared by two frames as 15
// each, at 1.25 and 1.50. Motion and wheel last for the frame they belong to, while LeftShift
// stays held because nothing releases it.
TEST_F(ScriptInputTest, ScriptedKeysAndMouseReachGameCodeInTheFrameAfterThem) {
    Run("0.25 key down W\n"
        "0.5  mouse move 10 -4\n"
        "0.5  mouse down left\n"
        "0.75 key up W\n"
        "0.75 mouse up left\n"
        "1    mouse move 30 0 0.5\n"
        "1    key down LeftShift\n"
        "1.5  wheel 2\n",
        2.0);
    EXPECT_EQ(InputProbe::lines,
              (std::vector<std::string>{
                  "0.25: W ---, left ---, delta (0, 0), move (0, 0), fire false, run false, zoom 0",
                  "0.50: W HD-, left ---, delta (0, 0), move (0, 1), fire false, run false, zoom 0",
                  "0.75: W H--, left HD-, delta (10, -4), move (0, 1), fire true, run false, zoom 0",
                  "1.00: W --U, left --U, delta (0, 0), move (0, 0), fire false, run false, zoom 0",
                  "1.25: W ---, left ---, delta (0, 0), move (0, 0), fire false, run true, zoom 0",
                  "1.50: W ---, left ---, delta (15, 0), move (0, 0), fire false, run true, zoom 0",
                  "1.75: W ---, left ---, delta (15, 0), move (0, 0), fire false, run true, zoom 2",
                  "2.00: W ---, left ---, delta (0, 0), move (0, 0), fire false, run true, zoom 0",
              }));
    EXPECT_TRUE(log_.Lines().empty());
    // After the run game code reads an idle state.
    EXPECT_FALSE(input::Input::GetKey(input::Key::LeftShift));
}

// A drag takes a frame to press before any motion. The first one presses in the frame at 0.50,
// moves 50 units in each of the next two and lets go at 1.25. The second gives no seconds, so
// after its press at 1.75 the whole motion falls into the frame at 2.00.
TEST_F(ScriptInputTest, ADragPressesTheControlMovesOverItsSecondsAndLetsGoAfter) {
    Run("0.25 drag Hud/Stick 100 0 0.5\n"
        "1.5  drag Hud/Stick 0 -50\n",
        2.25);
    std::vector<std::string> moves;
    // Keeps the time and the text from ", move" up to ", run", so the button and motion parts of
    // the probe's line do not matter here.
    for (const std::string& line : InputProbe::lines)
        moves.push_back(line.substr(0, 4) +
                        line.substr(line.find(", move"), line.find(", run") - line.find(", move")));
    EXPECT_EQ(moves, (std::vector<std::string>{
                         "0.25, move (0, 0), fire false",
                         "0.50, move (0, 0), fire false",    // pressed on the centre
                         "0.75, move (0.5, 0), fire false",  // half of the motion
                         "1.00, move (1, 0), fire false",
                         "1.25, move (0, 0), fire false",  // let go
                         "1.50, move (0, 0), fire false",
                         "1.75, move (0, 0), fire false",
                         "2.00, move (0, -0.5), fire false",  // all at once
                         "2.25, move (0, 0), fire false",
                     }));
    EXPECT_FALSE(stick_->dragging());
    EXPECT_TRUE(log_.Lines().empty());
}

// A drag needs an active object that also has a RectTransform. Player is active but has none, so
// it gets a message of its own. The key pressed at 0.75 still shows up in the last frame, which
// proves the run went on.
TEST_F(ScriptInputTest, ADragOnNothingToDragIsReportedAndTheRunGoesOn) {
    Run("0 drag Nowhere 1 1\n"
        "0 drag Hidden 1 1\n"
        "0 drag Player 1 1\n"
        "0.75 key down W\n",
        1.0);
    EXPECT_EQ(log_.Texts(services::LogLevel::Error),
              (std::vector<std::string>{"script line 1: no active object at 'Nowhere'",
                                        "script line 2: no active object at 'Hidden'",
                                        "script line 3: 'Player' has no RectTransform to drag on"}));
    EXPECT_EQ(InputProbe::lines.back().substr(0, 11), "1.00: W HD-");
}

// A volume slider 200 units across, centred on the canvas: its value is (x + 100) / 200.
class SliderDragTest : public FrameDriverTest {
  protected:
    SliderDragTest() {
        engine::GameObject& menu = engine_.CreateGameObject("Menu");
        engine::GameObject& volume = engine_.CreateGameObject("Volume");
        volume.transform().SetParent(&menu.transform(), false);
        // No position is set, so the rect stays centred: x runs from -100 to 100 and y from -10 to
        // 10. The presses in the cases hit or miss by these bounds.
        volume.AddComponent<ui::RectTransform>().sizeDelta = {200.0f, 20.0f};
        slider_ = &volume.AddComponent<ui::Slider>();
        slider_->onValueChanged.Add([this](float value) { changes_.push_back(value); });
    }

    ui::Slider* slider_ = nullptr;
    std::vector<float> changes_;
};

TEST_F(SliderDragTest, ScriptedMouseAndDragsMoveTheSliderUntilLetGo) {
    Run(  // Pressed on the centre, then half the motion a frame, then let go.
        "0.25 drag Menu/Volume -50 0 0.5\n"
        // Pressed where the mouse is (50), followed off the rect's end and let go there.
        "2    mouse move 100 0\n"
        "2    mouse down left\n"
        "2.25 mouse move 100 30\n"
        "2.5  mouse up left\n"
        // Motion after the release, and a press beside the rect, move nothing.
        "2.75 mouse move -300 -30\n"
        "3    mouse down left\n"
        "3.25 mouse move 100 0\n"
        "3.5  mouse up left\n"
        // A click at -60 with no motion: down and up between the same two frames.
        "4    mouse move -10 5\n"
        "4    mouse down left\n"
        "4    mouse up left\n",
        4.5);
    // The drag gives 0.5 at x 0, 0.375 at -25 and 0.25 at -50. The mouse then goes on from -50: at
    // 50 it gives 0.75, and at 150 the value is held at 1. The press at -150 misses the rect, so
    // the move to -50 changes nothing although it ends over it. The last click, at (-60, 5), gives
    // 40 / 200 = 0.2.
    EXPECT_EQ(changes_, (std::vector<float>{0.5f, 0.375f, 0.25f, 0.75f, 1.0f, 0.2f}));
    EXPECT_FLOAT_EQ(slider_->value(), 0.2f);
    EXPECT_FALSE(slider_->dragging());
    EXPECT_TRUE(log_.Lines().empty());
}

// The same drag on an unlocked mouse would begin with a press on the centre and so change the
// value. With the lock set on the front end's input beforehand, not even that press reaches the
// slider.
TEST_F(SliderDragTest, ALockedMouseTakesNoSlider) {
    frontEnd_.input().SetLockState(input::CursorLockMode::Locked);
    Run("0.25 drag Menu/Volume 50 0\n", 1.0);
    EXPECT_TRUE(changes_.empty());
    EXPECT_FALSE(slider_->dragging());
}

TEST_F(ScriptInputTest, PrintWritesOneLineForAnObjectAFieldOrAStoredNumber) {
    store_.SetInt("best_level", 7);
    std::string script = "0 print Hud/Stick\n0 print Hidden\n";
    // The pair field is missing from this list because print refuses it; the next case covers
    // that.
    for (const char* field : {"on", "count", "ratio", "label", "size", "at", "mode", "target", "nothing",
                              "stick", "limit", "steps", "names", "pairs"})
        script += std::string("0 print Hud/Gauge Gauge ") + field + "\n";
    script += "0 print Hud/Stick RectTransform sizeDelta\n0 print store best_level\n0 print store missing\n";
    Run(script, 0.25);
    // An inactive object can be printed, unlike pressed or dragged. A reference is shown as the
    // path of its object, whether it refers to the object itself or to a component on it. A key
    // the store lacks is an ordinary answer, "absent", and not an error.
    EXPECT_EQ(log_.Texts(services::LogLevel::Info),
              (std::vector<std::string>{
                  "print Hud/Stick: active true, position (1.5, 2, 3)",
                  "print Hidden: active false, position (0, 0, 0)",
                  "print Hud/Gauge Gauge.on = true",
                  "print Hud/Gauge Gauge.count = -3",
                  "print Hud/Gauge Gauge.ratio = 0.1",
                  "print Hud/Gauge Gauge.label = \"Big cat\"",
                  "print Hud/Gauge Gauge.size = (2.5, -1)",
                  "print Hud/Gauge Gauge.at = (0, 0.001, 400)",
                  "print Hud/Gauge Gauge.mode = 2",
                  "print Hud/Gauge Gauge.target = Hud/Stick",
                  "print Hud/Gauge Gauge.nothing = none",
                  "print Hud/Gauge Gauge.stick = Hud/Stick",
                  "print Hud/Gauge Gauge.limit = none",
                  "print Hud/Gauge Gauge.steps = [1, 2, 3]",
                  "print Hud/Gauge Gauge.names = [\"a\", \"b\"]",
                  "print Hud/Gauge Gauge.pairs = 2 items",
                  "print Hud/Stick RectTransform.sizeDelta = (200, 200)",
                  "print store best_level = 7",
                  "print store missing = absent",
              }));
    EXPECT_TRUE(log_.Texts(services::LogLevel::Error).empty());
}

TEST_F(ScriptInputTest, APrintOfNothingIsReportedAndTheRunGoesOn) {
    // Gives the optional a value, so its print shows 12 and not none. It is the one line of this
    // script that succeeds, and it comes last to show that the five errors before it did not stop
    // the run.
    gauge_->limit = 12;
    Run("0 print Nowhere\n"
        "0 print Nowhere Gauge on\n"
        "0 print Hud/Gauge Door on\n"
        "0 print Hud/Gauge Gauge speed\n"
        "0 print Hud/Gauge Gauge pair\n"
        "0 print Hud/Gauge Gauge limit\n",
        0.25);
    // The object is looked up first, then the component, then the field, so the second line
    // complains about Nowhere and not about Gauge. The message says "no object" and not "no active
    // object", because print accepts inactive ones too.
    EXPECT_EQ(log_.Texts(services::LogLevel::Error),
              (std::vector<std::string>{
                  "script line 1: no object at 'Nowhere'", "script line 2: no object at 'Nowhere'",
                  "script line 3: no Door on 'Hud/Gauge'", "script line 4: Gauge has no field speed",
                  "script line 5: Gauge.pair is a record, which has no read-out"}));
    EXPECT_EQ(log_.Texts(services::LogLevel::Info),
              std::vector<std::string>{"print Hud/Gauge Gauge.limit = 12"});
}

// A menu of the immediate-mode GUI: a score label and a button that counts its clicks.
class GuiMenu : public engine::Component {
    POUNCE_COMPONENT(GuiMenu)

  public:
    static inline std::vector<std::string> clicks;
    // The button has no object or handler of its own. The call that draws it returns true in the
    // pass where it is clicked, so the click is counted inside that pass, at that frame's time.
    void OnGUI() override {
        gui::GUI::Label({20, 20, 200, 30}, "Score 7");
        if (gui::GUI::Button({20, 60, 160, 40}, "Start game"))
            clicks.push_back(std::to_string(engine::Engine::Current().clock().unscaledTime));
    }
};

const engine::ComponentType& GuiMenu::StaticType() {
    static const auto type = engine::TypeBuilder<GuiMenu>("GuiMenu").Build();
    return type;
}

class GuiRunTest : public FrameDriverTest {
  protected:
    GuiRunTest() : pass_(gui::GuiPass::Attach(engine_)) {
        GuiMenu::clicks.clear();
        engine_.CreateGameObject("Menu").AddComponent<GuiMenu>();
    }
    // Attach returned the id under which the pass was added to the engine, and it is taken out
    // again here. The engine belongs to the base fixture and is still alive, since the derived
    // destructor runs first.
    ~GuiRunTest() override { engine_.RemoveFrameSystem(pass_); }

    int pass_;
};

TEST_F(GuiRunTest, AScriptedPressReachesTheButtonInTheNextPassAndPrintShowsTheLastPass) {
    Run("1 gui press Start game\n"
        "1 print gui\n"
        "2 gui press Quit\n",
        3.0);
    // Pressed between the frames at 1 s, clicked in the pass of the frame after, and once only.
    EXPECT_EQ(GuiMenu::clicks, std::vector<std::string>{std::to_string(1.0 + kStep)});
    // The print runs between the same frames as the press, so it shows what the pass at 1 s laid
    // out, in the order OnGUI made the calls, with each rect as x, y, width and height.
    EXPECT_EQ(log_.Texts(services::LogLevel::Info),
              (std::vector<std::string>{"print gui: label 'Score 7' at 20 20 200 30, depth 0",
                                        "print gui: button 'Start game' at 20 60 160 40, depth 0"}));
    // A press is checked against the buttons of the last pass. GuiMenu makes no button named Quit,
    // so the action is reported at once and the run goes on to its end.
    EXPECT_EQ(log_.Texts(services::LogLevel::Error),
              std::vector<std::string>{"script line 3: no GUI button 'Quit' in the last pass"});
}

}  // namespace
