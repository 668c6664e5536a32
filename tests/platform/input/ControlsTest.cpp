// The on-screen controls on a small HUD, laid out as the window draws it: a stick, a fire and a run
// button and a look pad, each operated by a pointer (the mouse or a finger) and by the keys and
// mouse that stand in for it, and Controls giving the game one value whichever device gave it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchPad.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/ui/RectTransform.h"

namespace {

using engine::Vec2;
using input::Controls;
using input::InputState;
using input::Key;

class ControlsTest : public testing::Test {
  protected:
    // The stick is 200 units across at (-400, -200); the pad's child sits under a scaled parent.
    ControlsTest() : scope_(set_), previous_(input::Input::Use(&state_)) {
        stick_ = &Place<input::Joystick>("Stick", {-400.0f, -200.0f}, {200.0f, 200.0f});
        fire_ = &Place<input::TouchButton>("Fire", {500.0f, -200.0f}, {100.0f, 100.0f});
        run_ = &Place<input::TouchButton>("Run", {350.0f, -250.0f}, {80.0f, 80.0f});
        run_->action = "Run";
        engine::GameObject& hud = engine_.CreateGameObject("Hud");
        hud.transform().localScale = engine::Vec3(2.0f);
        pad_ = &Place<input::TouchPad>("Look", {100.0f, 100.0f}, {100.0f, 100.0f});
        pad_->transform().SetParent(&hud.transform(), false);
    }
    ~ControlsTest() override { input::Input::Use(previous_); }

    template <class C>
    C& Place(const std::string& name, Vec2 at, Vec2 size) {
        engine::GameObject& object = engine_.CreateGameObject(name);
        auto& rect = object.AddComponent<ui::RectTransform>();
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        return object.AddComponent<C>();
    }
    void Frame() {
        state_.BeginFrame();
        Controls::Update(state_);
    }
    // The mouse goes down at `at` in one frame and moves by `by` before the next.
    void MouseDrag(Vec2 at, Vec2 by) {
        state_.WarpMouse(at);
        state_.SetMouseButton(input::kLeftButton, true);
        Frame();
        state_.MoveMouseBy(by);
        Frame();
    }

    services::CaptureLogSink log_;
    services::ServiceSet set_{&log_};
    services::ScopedServices scope_;
    InputState state_;
    InputState* previous_;
    engine::Engine engine_;
    input::Joystick* stick_ = nullptr;
    input::TouchButton* fire_ = nullptr;
    input::TouchButton* run_ = nullptr;
    input::TouchPad* pad_ = nullptr;
};

TEST_F(ControlsTest, TheStickFromADragAndFromTheKeysAgree) {
    const struct {
        const char* name;
        Vec2 drag;  // from the stick's centre
        std::vector<Key> keys;
        Vec2 move;
    } cases[] = {
        {"right", {100.0f, 0.0f}, {Key::D}, {1.0f, 0.0f}},
        {"up and left", {-100.0f, 100.0f}, {Key::W, Key::A}, {-1.0f, 1.0f}},
        {"down", {0.0f, -100.0f}, {Key::DownArrow}, {0.0f, -1.0f}},
        {"past the edge", {300.0f, 0.0f}, {Key::RightArrow}, {1.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MouseDrag({-400.0f, -200.0f}, c.drag);
        EXPECT_TRUE(stick_->dragging());
        EXPECT_EQ(Controls::Move(), c.move);
        EXPECT_EQ(stick_->value(), c.move);
        state_.SetMouseButton(input::kLeftButton, false);
        Frame();
        EXPECT_EQ(Controls::Move(), Vec2(0.0f));
        EXPECT_EQ(stick_->value(), Vec2(0.0f));

        for (const Key key : c.keys)
            state_.SetKey(key, true);
        Frame();
        EXPECT_EQ(Controls::Move(), c.move);
        // The knob shows the keys while nothing drags it.
        EXPECT_EQ(stick_->value(), c.move);
        for (const Key key : c.keys)
            state_.SetKey(key, false);
        Frame();
        EXPECT_EQ(Controls::Move(), Vec2(0.0f));
    }
}

TEST_F(ControlsTest, AHalfwayDragReadsHalfAndTheStickDragsFromWhereItWasPressed) {
    MouseDrag({-400.0f, -200.0f}, {50.0f, -25.0f});
    EXPECT_EQ(Controls::Move(), Vec2(0.5f, -0.25f));
    // Moving the stick's object while it is dragged does not jump the value.
    stick_->gameObject().GetComponent<ui::RectTransform>()->anchoredPosition = {0.0f, 0.0f};
    Frame();
    EXPECT_EQ(Controls::Move(), Vec2(0.5f, -0.25f));
}

TEST_F(ControlsTest, APointerThatLandsOffAControlMovesNothing) {
    MouseDrag({-200.0f, -200.0f}, {-150.0f, 0.0f});
    EXPECT_FALSE(stick_->dragging());
    EXPECT_EQ(Controls::Move(), Vec2(0.0f));
}

TEST_F(ControlsTest, FireComesFromItsButtonOrTheMouseWhenTheMouseIsOnNoControl) {
    // A finger on the fire button: held while down, down and up for one frame each.
    state_.SetFinger(1, {500.0f, -200.0f}, true);
    Frame();
    EXPECT_TRUE(Controls::Fire());
    EXPECT_TRUE(fire_->held() && fire_->down() && !fire_->up());
    Frame();
    EXPECT_TRUE(fire_->held() && !fire_->down());
    state_.SetFinger(1, {500.0f, -200.0f}, false);
    Frame();
    EXPECT_FALSE(Controls::Fire());
    EXPECT_TRUE(!fire_->held() && fire_->up());
    Frame();
    EXPECT_FALSE(fire_->up());

    // The left button in the open fires, and the button shows it.
    state_.WarpMouse({0.0f, 0.0f});
    state_.SetMouseButton(input::kLeftButton, true);
    Frame();
    EXPECT_TRUE(Controls::Fire());
    EXPECT_TRUE(fire_->down());
    state_.SetMouseButton(input::kLeftButton, false);
    Frame();

    // The left button dragging the stick does not.
    MouseDrag({-400.0f, -200.0f}, {10.0f, 0.0f});
    EXPECT_TRUE(stick_->dragging());
    EXPECT_FALSE(Controls::Fire());
}

TEST_F(ControlsTest, RunComesFromItsButtonOrEitherShift) {
    state_.SetKey(Key::RightShift, true);
    Frame();
    EXPECT_TRUE(Controls::Run());
    EXPECT_TRUE(run_->held() && run_->down());
    EXPECT_FALSE(fire_->held());
    state_.SetKey(Key::RightShift, false);
    Frame();
    EXPECT_FALSE(Controls::Run());

    state_.SetFinger(2, {340.0f, -260.0f}, true);
    Frame();
    EXPECT_TRUE(Controls::Run());
    EXPECT_FALSE(Controls::Fire());
}

TEST_F(ControlsTest, LookComesFromThePadsDragOrTheMouseWhileLocked) {
    // The pad lies at (200, 200), 200 across, under its parent's scale.
    MouseDrag({200.0f, 200.0f}, {30.0f, -10.0f});
    EXPECT_TRUE(pad_->dragging());
    EXPECT_EQ(Controls::Look(), Vec2(30.0f, -10.0f));
    // Held still, the pad reads no motion.
    Frame();
    EXPECT_EQ(Controls::Look(), Vec2(0.0f));
    state_.SetMouseButton(input::kLeftButton, false);
    Frame();

    // Free, the mouse's motion is a pointer's, not a look.
    state_.MoveMouseBy({5.0f, 5.0f});
    Frame();
    EXPECT_EQ(Controls::Look(), Vec2(0.0f));
    input::Cursor::SetLockState(input::CursorLockMode::Locked);
    state_.MoveMouseBy({5.0f, -2.0f});
    Frame();
    EXPECT_EQ(Controls::Look(), Vec2(5.0f, -2.0f));
    // Locked, the mouse presses no control: its button is only fire.
    state_.WarpMouse({-400.0f, -200.0f});
    state_.SetMouseButton(input::kLeftButton, true);
    Frame();
    EXPECT_FALSE(stick_->dragging());
    EXPECT_TRUE(Controls::Fire());
}

TEST_F(ControlsTest, ZoomIsTheWheelsStepsThisFrame) {
    state_.Scroll({0.0f, -2.0f});
    Frame();
    EXPECT_EQ(Controls::Zoom(), -2.0f);
    Frame();
    EXPECT_EQ(Controls::Zoom(), 0.0f);
}

TEST_F(ControlsTest, TwoFingersWorkTwoControlsAndOneControlTakesOnePointer) {
    state_.SetFinger(1, {-400.0f, -200.0f}, true);
    state_.SetFinger(2, {500.0f, -200.0f}, true);
    // A second finger on the stick already held finds it taken.
    state_.SetFinger(3, {-450.0f, -200.0f}, true);
    Frame();
    state_.SetFinger(1, {-400.0f, -100.0f}, true);
    state_.SetFinger(3, {-500.0f, -200.0f}, true);
    Frame();
    EXPECT_EQ(Controls::Move(), Vec2(0.0f, 1.0f));
    EXPECT_TRUE(Controls::Fire());
}

TEST_F(ControlsTest, AControlLetsGoWhenItIsDisabledOrItsObjectHidden) {
    MouseDrag({-400.0f, -200.0f}, {100.0f, 0.0f});
    ASSERT_EQ(Controls::Move(), Vec2(1.0f, 0.0f));
    stick_->gameObject().SetActive(false);
    EXPECT_FALSE(stick_->dragging());
    EXPECT_EQ(stick_->value(), Vec2(0.0f));
    Frame();
    EXPECT_EQ(Controls::Move(), Vec2(0.0f));
}

TEST_F(ControlsTest, AButtonForNoActionIsReportedAndGivesNothing) {
    engine::GameObject& object = engine_.CreateGameObject("Dance");
    object.SetActive(false);
    auto& rect = object.AddComponent<ui::RectTransform>();
    rect.anchoredPosition = {0.0f, 300.0f};
    auto& dance = object.AddComponent<input::TouchButton>();
    dance.action = "Dance";
    object.SetActive(true);
    EXPECT_EQ(log_.Texts(services::LogLevel::Error),
              std::vector<std::string>{
                  "TouchButton on 'Dance': action must be Fire, Run, Switch, Reload or Jump, got 'Dance'"});
    state_.SetFinger(1, {0.0f, 300.0f}, true);
    Frame();
    EXPECT_TRUE(dance.held());
    EXPECT_FALSE(Controls::Fire());
    EXPECT_FALSE(Controls::Run());
    EXPECT_FALSE(Controls::SwitchWeapon() || Controls::Reload() || Controls::Jump());
}

// Switching, reloading and jumping act once per press: a finger resting on the button, a held
// key or a held mouse button does not repeat it, and the button and its stand-in do not add up.
TEST_F(ControlsTest, SwitchReloadAndJumpCountOncePerPressFromTheirButtonOrStandIn) {
    const struct {
        const char* action;
        bool (*pressed)();
        void (*standIn)(InputState&, bool);
    } cases[] = {
        {"Switch", &Controls::SwitchWeapon,
         [](InputState& s, bool held) { s.SetMouseButton(input::kRightButton, held); }},
        {"Reload", &Controls::Reload, [](InputState& s, bool held) { s.SetKey(Key::R, held); }},
        {"Jump", &Controls::Jump, [](InputState& s, bool held) { s.SetKey(Key::Space, held); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        fire_->action = c.action;
        state_.SetFinger(1, {500.0f, -200.0f}, true);
        Frame();
        EXPECT_TRUE(c.pressed());
        EXPECT_TRUE(fire_->down());
        EXPECT_FALSE(Controls::Fire());
        Frame();
        EXPECT_FALSE(c.pressed()) << "the finger still rests on it";
        EXPECT_TRUE(fire_->held());
        c.standIn(state_, true);
        Frame();
        EXPECT_FALSE(c.pressed()) << "already held by the finger";
        state_.SetFinger(1, {500.0f, -200.0f}, false);
        c.standIn(state_, false);
        Frame();
        EXPECT_FALSE(c.pressed());
        c.standIn(state_, true);
        Frame();
        EXPECT_TRUE(c.pressed());
        EXPECT_TRUE(fire_->down()) << "the button shows its stand-in";
        Frame();
        EXPECT_FALSE(c.pressed());
        c.standIn(state_, false);
        Frame();
    }
}

TEST_F(ControlsTest, EscapeIsReportedInTheFrameItWentDownOnly) {
    state_.SetKey(Key::Escape, true);
    Frame();
    EXPECT_TRUE(Controls::Escape());
    Frame();
    EXPECT_FALSE(Controls::Escape());
    state_.SetKey(Key::Escape, false);
    Frame();
    EXPECT_FALSE(Controls::Escape());
}

}  // namespace
