// One frame's input from the events before it: what is held, edges that last exactly one frame and
// are not lost when a press and its release fall between two frames, motion and wheel steps that
// count once, the axes of the keyboard and mouse, and the idle state game code reads when no front
// end put one in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace {

using engine::Vec2;
using input::InputState;
using input::Key;

// Bundles the three answers about one key or button, so that a frame is checked with a single
// comparison. The tables below fill it by position, in the order held, down, up.
struct Seen {
    bool held, down, up;
    bool operator==(const Seen&) const = default;
};

Seen KeySeen(const InputState& state, Key key) {
    return {state.GetKey(key), state.GetKeyDown(key), state.GetKeyUp(key)};
}

Seen ButtonSeen(const InputState& state, int button) {
    return {state.GetMouseButton(button), state.GetMouseButtonDown(button), state.GetMouseButtonUp(button)};
}

TEST(InputStateTest, KeyAndButtonEdgesLastExactlyOneFrame) {
    // Per frame: what happens before it, and what the frame sees.
    const struct {
        const char* name;
        // There is one inner list for each frame, holding the events before it in order: true is a
        // press and false a release. It needs an entry for each entry of seen, as the loop indexes
        // both with the same frame number.
        std::vector<std::vector<bool>> eventsBefore;
        std::vector<Seen> seen;
    } cases[] = {
        {"held over frames",
         {{true}, {}, {}, {false}, {}},
         {{true, true, false},
          {true, false, false},
          {true, false, false},
          {false, false, true},
          {false, false, false}}},
        {"pressed and let go between two frames",
         {{true, false}, {}},
         {{false, true, true}, {false, false, false}}},
        {"let go and pressed again between two frames",
         {{true}, {false, true}, {}},
         {{true, true, false}, {true, true, true}, {true, false, false}}},
        {"a repeat while held is no new press",
         {{true}, {true}, {true}},
         {{true, true, false}, {true, false, false}, {true, false, false}}},
        {"a release of what was never held is nothing", {{false}}, {{false, false, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputState state;
        for (std::size_t frame = 0; frame < c.seen.size(); ++frame) {
            for (const bool held : c.eventsBefore[frame]) {
                // The key and the mouse button get the same events and are checked against the
                // same table, so both must follow the same rules.
                state.SetKey(Key::Space, held);
                state.SetMouseButton(input::kRightButton, held);
            }
            // Events gather until BeginFrame turns them into what the frame sees. A press and a
            // release before the same call leave held false but set both down and up.
            state.BeginFrame();
            EXPECT_EQ(KeySeen(state, Key::Space), c.seen[frame]) << "frame " << frame;
            EXPECT_EQ(ButtonSeen(state, input::kRightButton), c.seen[frame]) << "frame " << frame;
            // A key that got no events must stay untouched by those of its neighbour.
            EXPECT_EQ(KeySeen(state, Key::W), (Seen{false, false, false}));
        }
    }
}

TEST(InputStateTest, ButtonsOutsideTheMousesAreNeverHeld) {
    InputState state;
    state.SetMouseButton(3, true);
    state.SetMouseButton(-1, true);
    state.BeginFrame();
    EXPECT_EQ(ButtonSeen(state, 3), (Seen{false, false, false}));
    EXPECT_EQ(ButtonSeen(state, -1), (Seen{false, false, false}));
    // An index out of range must not spill over onto a real button either.
    EXPECT_EQ(ButtonSeen(state, input::kLeftButton), (Seen{false, false, false}));
}

TEST(InputStateTest, MotionAndWheelStepsCountInTheFrameAfterThemOnly) {
    InputState state;
    state.MoveMouseTo({10.0f, 5.0f});
    state.MoveMouseBy({2.0f, -1.0f});
    state.Scroll({0.0f, 1.0f});
    state.Scroll({0.0f, 2.0f});
    state.BeginFrame();
    // The mouse starts at the origin, so moving to (10, 5) and then by (2, -1) gives (12, 4) both
    // as position and as motion. The two wheel steps add up in the same way, 1 + 2 = 3.
    EXPECT_EQ(state.mousePosition(), Vec2(12.0f, 4.0f));
    EXPECT_EQ(state.mouseDelta(), Vec2(12.0f, 4.0f));
    EXPECT_EQ(state.mouseScrollDelta(), Vec2(0.0f, 3.0f));

    // A warp puts the mouse elsewhere without motion.
    state.WarpMouse({-100.0f, 0.0f});
    state.BeginFrame();
    EXPECT_EQ(state.mousePosition(), Vec2(-100.0f, 0.0f));
    EXPECT_EQ(state.mouseDelta(), Vec2(0.0f));
    EXPECT_EQ(state.mouseScrollDelta(), Vec2(0.0f));
}

TEST(InputStateTest, AFingerCountsMotionOnlyWhileItIsDown) {
    InputState state;
    state.SetFinger(1, {50.0f, 50.0f}, true);
    state.BeginFrame();
    // Landing is not motion: the finger's first position only sets the point from which later
    // movement is measured.
    EXPECT_EQ(state.pointer(1).delta, Vec2(0.0f));
    EXPECT_TRUE(state.pointer(1).down);
    state.SetFinger(1, {60.0f, 40.0f}, true);
    state.SetFinger(1, {70.0f, 40.0f}, false);
    state.BeginFrame();
    // The motion that arrives with the release still counts: from (50, 50) by way of (60, 40) to
    // (70, 40) is (20, -10).
    EXPECT_EQ(state.pointer(1).delta, Vec2(20.0f, -10.0f));
    EXPECT_TRUE(state.pointer(1).up);
    // The next finger in the slot lands far away: no jump.
    state.SetFinger(1, {-300.0f, 0.0f}, true);
    state.BeginFrame();
    EXPECT_EQ(state.pointer(1).delta, Vec2(0.0f));
    // The mouse's slot is not a finger's.
    state.SetFinger(InputState::kMousePointer, {1.0f, 1.0f}, true);
    // Valid slots end below kMaxPointers, so this call names one past the last and must be
    // ignored.
    state.SetFinger(InputState::kMaxPointers, {1.0f, 1.0f}, true);
    state.BeginFrame();
    EXPECT_FALSE(state.pointer(InputState::kMousePointer).held);
}

TEST(InputStateTest, AxesReadWasdTheArrowsAndTheMouse) {
    // Opposite keys cancel out, even when one is a letter and the other an arrow. Two keys for the
    // same direction still give 1 and not 2, as S with DownArrow shows.
    const struct {
        std::vector<Key> held;
        float horizontal, vertical;
    } cases[] = {
        {{}, 0, 0},
        {{Key::D}, 1, 0},
        {{Key::LeftArrow}, -1, 0},
        {{Key::W, Key::A}, -1, 1},
        {{Key::S, Key::DownArrow}, 0, -1},
        {{Key::A, Key::D}, 0, 0},
        {{Key::UpArrow, Key::S}, 0, 0},
    };
    for (const auto& c : cases) {
        InputState state;
        for (const Key key : c.held)
            state.SetKey(key, true);
        state.BeginFrame();
        EXPECT_EQ(state.Axis("Horizontal"), c.horizontal);
        EXPECT_EQ(state.Axis("Vertical"), c.vertical);
    }
    InputState state;
    state.MoveMouseBy({3.0f, -4.0f});
    state.Scroll({0.0f, -1.0f});
    state.BeginFrame();
    EXPECT_EQ(state.Axis("Mouse X"), 3.0f);
    EXPECT_EQ(state.Axis("Mouse Y"), -4.0f);
    EXPECT_EQ(state.Axis("Mouse ScrollWheel"), -1.0f);
    // Axis names are case-sensitive. An unknown one gives no value at all, which lets the caller
    // tell it from an axis at rest.
    EXPECT_EQ(state.Axis("horizontal"), std::nullopt);
}

TEST(InputTest, GameCodeReadsTheStateInPlaceOrAnIdleOne) {
    services::CaptureLogSink log;
    services::ServiceSet set{&log};
    // Errors reach the log while this scope is alive. It is declared after the set and the sink,
    // so it ends before either of them is destroyed.
    const services::ScopedServices scope(set);
    InputState state;
    state.SetKey(Key::W, true);
    state.BeginFrame();
    // Use hands back the state that was in place before, which is needed to restore it at the end.
    InputState* const before = input::Input::Use(&state);
    EXPECT_TRUE(input::Input::GetKeyDown(Key::W));
    EXPECT_EQ(input::Input::GetAxis("Vertical"), 1.0f);
    // An unknown axis reads as 0 and is reported once, however often it is asked for.
    EXPECT_EQ(input::Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(input::Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(log.Texts(services::LogLevel::Error), std::vector<std::string>{"input: no axis named 'Jump'"});
    // The local state must be taken out again before the test returns, or Input would keep a
    // pointer to a destroyed object.
    EXPECT_EQ(input::Input::Use(before), &state);
    // W is still held in the local state, so a false answer shows that it is no longer the one
    // being read.
    EXPECT_FALSE(input::Input::GetKey(Key::W));
}

TEST(KeyNamesTest, NamesReadBackAndUnknownOnesAreRefused) {
    // The loop runs over the whole enum, so a key added without a name of its own that reads back
    // fails here.
    for (std::size_t i = 0; i < input::kKeyCount; ++i) {
        const auto key = static_cast<Key>(i);
        EXPECT_EQ(input::KeyFromName(input::KeyName(key)), key);
    }
    EXPECT_EQ(input::KeyFromName("LeftShift"), Key::LeftShift);
    EXPECT_EQ(input::KeyFromName("w"), std::nullopt);
    // The two shift keys are separate keys, so a name that does not say which side is refused.
    EXPECT_EQ(input::KeyFromName("Shift"), std::nullopt);
    EXPECT_EQ(input::MouseButtonFromName("middle"), input::kMiddleButton);
    // Mouse button names are lower case, unlike key names, and the match is exact.
    EXPECT_EQ(input::MouseButtonFromName("Left"), std::nullopt);
}

}  // namespace
