// What the hero asks of the camera: one state request per physics step for what it does (a
// trigger volume's custom state, crouching, strafing, or none of them), and the frame's look and
// zoom input passed on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterRig.h"
#include "platform/input/Cursor.h"
#include "platform/input/Key.h"

namespace charactertest {
namespace {

using input::Key;

// Requests are made per physics step, and one rig frame is one step of 0.02 s, so three frames
// must give three entries.
TEST_F(CharacterRig, RequestsTheCameraStateThatFitsEveryPhysicsStep) {
    auto& controller = Hero();
    // The hero's first frames are left out of the count by clearing the record after them.
    Frames(2);
    camera->requests.clear();
    Frames(3);
    EXPECT_EQ(camera->requests, (std::vector<std::string>{"Default", "Default", "Default"}));

    // The precedence is not one simple ranking: a crouch wins over strafing, strafing wins over
    // the volume, and the volume wins over a crouch. A change to the order of the controller's
    // checks has to keep each of these pairs.
    const struct {
        const char* name;
        bool crouch;
        bool strafe;
        const char* custom;  // the trigger volume's state; empty for none
        std::string expected;
    } cases[] = {
        {"crouching", true, false, "", "Crouch"},
        {"strafing", false, true, "", "Aim"},
        {"a trigger volume", false, false, "Corridor", "Corridor/Door"},
        {"a volume under a crouch", true, false, "Corridor", "Corridor/Door"},
        {"strafing overrides the volume", false, true, "Corridor", "Aim"},
        {"crouching and strafing", true, true, "", "Crouch"},
        {"nothing", false, false, "", "Default"},
    };
    // The cases share one hero, so crouch and strafe carry over from one case to the next and a
    // key is pressed only where the state differs from the wanted one. Going from "crouching" to
    // "strafing" takes both keys.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // C and Tab toggle; press them as often as it takes to reach the case.
        if (controller.isCrouching != c.crouch) {
            // Held for one frame and then let go, so that a later case can press it anew; the
            // toggle comes from the press.
            inputState.SetKey(Key::C, true);
            Frames(1);
            inputState.SetKey(Key::C, false);
        }
        if (controller.isStrafing != c.strafe) {
            inputState.SetKey(Key::Tab, true);
            Frames(1);
            inputState.SetKey(Key::Tab, false);
        }
        // Also called for the cases without a volume: the empty state ends the request a previous
        // case left behind, although a point is still named.
        controller.SetCustomCameraState(c.custom, "Door", true, true);
        Frames(1);
        // Cleared after a frame in the new state, so that the record holds exactly the one step
        // that follows.
        camera->requests.clear();
        Frames(1);
        EXPECT_EQ(controller.isCrouching, c.crouch);
        EXPECT_EQ(controller.isStrafing, c.strafe);
        EXPECT_EQ(camera->requests, std::vector<std::string>{c.expected});
    }
}

// The camera double marks a request that is not smooth with a trailing "~", so "Tower" at "Top" is
// recorded as "Tower/Top~", once for each of the two steps.
TEST_F(CharacterRig, ACustomRequestCarriesItsSmoothingAndAnEmptyStateEndsIt) {
    auto& controller = Hero();
    Frames(1);
    controller.SetCustomCameraState("Tower", "Top", false, false);
    camera->requests.clear();
    Frames(2);
    EXPECT_EQ(camera->requests, (std::vector<std::string>{"Tower/Top~", "Tower/Top~"}));
    EXPECT_TRUE(controller.changeCameraState);
    // The empty state alone decides: the point name and the flags passed with it do not keep the
    // request alive.
    controller.SetCustomCameraState("", "Top", true, true);
    camera->requests.clear();
    Frames(1);
    EXPECT_FALSE(controller.changeCameraState);
    EXPECT_EQ(camera->requests, std::vector<std::string>{"Default"});
}

// The double adds up what it is given, so the expected values are totals. A motion of (30, -10) at
// the default sensitivity of 0.1 gives (3, -1), while the scroll of 2 arrives unscaled.
TEST_F(CharacterRig, LookAndZoomInputReachTheCameraEveryFrame) {
    Hero();
    Frames(1);
    input::Cursor::SetLockState(input::CursorLockMode::Locked);
    inputState.MoveMouseBy({30.0f, -10.0f});
    inputState.Scroll({0.0f, 2.0f});
    Frames(1);
    EXPECT_NEAR(camera->look.x, 3.0f, 1e-4f) << "scaled by lookSensitivity";
    EXPECT_NEAR(camera->look.y, -1.0f, 1e-4f);
    EXPECT_NEAR(camera->zoom, 2.0f, 1e-4f);
    // Three frames without motion must leave the total at 3; input passed on a second time would
    // raise it.
    Frames(3);
    EXPECT_NEAR(camera->look.x, 3.0f, 1e-4f) << "no motion, nothing more";
    // The lock state is static and outlives the rig, so it is put back for the tests that run
    // after this one.
    input::Cursor::SetLockState(input::CursorLockMode::None);
}

// The camera is turned by 180 degrees while W is held. With keepDirection the hero goes on along
// +z until the key is let go, and the next press is read against the new view.
TEST_F(CharacterRig, KeepDirectionHoldsTheInputsMeaningAcrossACameraCut) {
    auto& controller = Hero();
    Seconds(0.3);
    controller.SetCustomCameraState("Fixed", "Gate", true, true);
    inputState.SetKey(Key::W, true);
    Seconds(0.5);
    AimCamera(180.0f);  // the fixed point looks back at the hero
    // Measured from the cut on: at 2.5 m/s an undisturbed second covers about 2.5 m, so more than
    // 2 m leaves no room for a turn.
    const float before = hero->transform().position().z;
    Seconds(1.0);
    EXPECT_GT(hero->transform().position().z, before + 2.0f) << "keeps going the way it went";
    // The key has to be up for a while, as it is the release that ends the held direction.
    inputState.SetKey(Key::W, false);
    Seconds(0.5);
    inputState.SetKey(Key::W, true);
    const float turned = hero->transform().position().z;
    Seconds(1.0);
    EXPECT_LT(hero->transform().position().z, turned - 2.0f) << "a new press follows the new camera";

    // The same cut without the flag. The hero must first brake and reverse, hence the looser bound
    // of 1 m.
    controller.keepDirection = false;
    inputState.SetKey(Key::W, false);
    Seconds(0.5);
    AimCamera(0.0f);
    inputState.SetKey(Key::W, true);
    Seconds(0.3);
    AimCamera(180.0f);
    const float cut = hero->transform().position().z;
    Seconds(1.0);
    EXPECT_LT(hero->transform().position().z, cut - 1.0f) << "without it the input turns with the cut";
}

TEST_F(CharacterRig, NoCameraOnTheMainCameraObjectIsNoProblem) {
    // Done before Hero() so that the controller finds no camera to talk to. The object and its
    // render camera stay, so movement still has a view to follow; the rig's camera pointer must
    // not be used from here on.
    engine.Destroy(*camera);
    auto& controller = Hero();
    inputState.SetKey(Key::W, true);
    Seconds(1.0);
    EXPECT_EQ(controller.characterCamera(), nullptr);
    EXPECT_GT(hero->transform().position().z, 1.5f);
    EXPECT_TRUE(logSink.Texts(services::LogLevel::Error).empty());
}

}  // namespace
}  // namespace charactertest
