// The hero on its capsule, driven by the keys as a player would: how fast it goes and what the
// animator is told, which way it goes for where the camera looks, ramps, walls and jumps.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "CharacterRig.h"
#include "platform/input/Joystick.h"
#include "platform/input/Key.h"
#include "platform/input/TouchButton.h"
#include "platform/ui/RectTransform.h"

namespace charactertest {
namespace {

using engine::Vec3;
using input::Key;

// The vertical part is left out, so falling or settling on the floor does not count as walking.
float GroundSpeed(const physics::Rigidbody& body) {
    const Vec3 v = body.velocity();
    return std::hypot(v.x, v.z);
}

// Two keys at once must not add up: W and D at 2.5 m/s each would make about 3.5 m/s if the
// direction were not limited in length. Sprint needs movement as well as the key.
TEST_F(CharacterRig, WalksAndSprintsWithTheSpeedAndSprintFlagTheGameReads) {
    const struct {
        const char* name;
        std::vector<Key> keys;
        float speed;  // m/s after two seconds
        bool sprint;
    } cases[] = {
        {"standing", {}, 0.0f, false},
        {"walking", {Key::W}, 2.5f, false},
        {"sprinting", {Key::W, Key::LeftShift}, 6.0f, true},
        {"sprint held standing still", {Key::LeftShift}, 0.0f, false},
        {"walking diagonally is no faster", {Key::W, Key::D}, 2.5f, false},
    };
    auto& controller = Hero();
    // Time for the capsule to come to rest on the floor, so that the cases start grounded.
    Seconds(0.5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (Key key : c.keys)
            inputState.SetKey(key, true);
        Seconds(2.0);
        // The body's real speed and the number given to the animator are checked separately, since
        // either could be off alone.
        EXPECT_NEAR(GroundSpeed(*body), c.speed, 0.1f);
        EXPECT_NEAR(animator->GetFloat("Speed"), c.speed, 0.1f);
        EXPECT_EQ(controller.isSprinting, c.sprint);
        EXPECT_EQ(animator->GetBool("Sprint"), c.sprint);
        EXPECT_EQ(animator->GetFloat("Speed") > 0.1f, c.speed > 0.0f) << "the game's walking test";
        EXPECT_TRUE(controller.isGrounded);
        for (Key key : c.keys)
            inputState.SetKey(key, false);
        // The hero is shared by the cases, so it has to stop here before the next keys go down.
        Seconds(1.0);
        EXPECT_LE(animator->GetFloat("Speed"), 0.1f) << "stops once let go";
    }
    EXPECT_TRUE(logSink.Texts(services::LogLevel::Error).empty());
}

TEST_F(CharacterRig, SpeedsUpAndSlowsDownOverAFractionOfASecond) {
    Hero();
    Seconds(0.5);
    inputState.SetKey(Key::W, true);
    // Three frames are 0.06 s: moving by then, but still below the walking speed of 2.5 m/s, which
    // it must have reached half a second later.
    Frames(3);
    const float early = GroundSpeed(*body);
    EXPECT_GT(early, 0.5f);
    EXPECT_LT(early, 2.5f) << "no instant top speed";
    Seconds(0.5);
    EXPECT_NEAR(GroundSpeed(*body), 2.5f, 0.05f);
}

// The keys are read in the camera's frame. At a yaw of 90 the camera looks along +x, so W goes to
// +x and A, its left, to +z; at -90 it looks along -x and S, backwards, leads to +x. The hero's
// yaw follows the way it walks, not the camera.
TEST_F(CharacterRig, MovesAndTurnsRelativeToTheCamerasYaw) {
    const struct {
        float cameraYaw;
        Key key;
        Vec3 direction;
        float facing;  // the hero's yaw once turned
    } cases[] = {
        {0.0f, Key::W, {0, 0, 1}, 0.0f},      {0.0f, Key::D, {1, 0, 0}, 90.0f},
        {90.0f, Key::W, {1, 0, 0}, 90.0f},    {90.0f, Key::A, {0, 0, 1}, 0.0f},
        {180.0f, Key::W, {0, 0, -1}, 180.0f}, {-90.0f, Key::S, {1, 0, 0}, 90.0f},
    };
    Hero();
    Seconds(0.5);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << c.cameraYaw << " key " << input::KeyName(c.key));
        AimCamera(c.cameraYaw);
        const Vec3 start = hero->transform().position();
        inputState.SetKey(c.key, true);
        // A second and a half at 2.5 m/s is 3.75 m at most; the bound of 2.5 m allows for speeding
        // up.
        Seconds(1.5);
        inputState.SetKey(c.key, false);
        Seconds(0.5);
        Vec3 moved = hero->transform().position() - start;
        // Height is dropped so that the comparison below is about the direction on the ground.
        moved.y = 0.0f;
        EXPECT_GT(glm::length(moved), 2.5f);
        // The dot product of two unit vectors: 0.99 allows a deviation of about 8 degrees.
        EXPECT_GT(glm::dot(glm::normalize(moved), c.direction), 0.99f);
        // Brings the difference into -180 to 180, so a yaw of -180 where 180 is expected counts as
        // no error.
        const float yawError = std::remainder(HeroYaw() - c.facing, 360.0f);
        EXPECT_NEAR(yawError, 0.0f, 1.0f);
        EXPECT_NEAR(hero->transform().up().y, 1.0f, 1e-3f) << "stays upright";
    }
}

TEST_F(CharacterRig, TurnsAtItsTurnSpeedRatherThanSnapping) {
    auto& controller = Hero();
    controller.turnSpeed = 360.0f;
    Seconds(0.5);
    inputState.SetKey(Key::S, true);
    Frames(10);  // 0.2 s at 360 degrees a second: 72 of the 180 degrees
    // Either way round is right for a half turn, hence the absolute value. The tolerance of 8
    // degrees is a little more than one frame's turn, 360 * 0.02 = 7.2.
    EXPECT_NEAR(std::abs(HeroYaw()), 72.0f, 8.0f);
    Seconds(0.5);
    EXPECT_NEAR(std::abs(std::remainder(HeroYaw(), 360.0f)), 180.0f, 1.0f);
}

TEST_F(CharacterRig, ClimbsARampOntoAPlatform) {
    // A 35 degree ramp from the floor at z = 2 up to a 1.5 m platform: steep enough that only
    // moving along the ground, not pushing level into it, gets the hero up.
    const float rise = 1.5f;
    const float angle = 35.0f;
    // The ramp's ground length, 1.5 / tan 35°, about 2.14 m; its slanted length below is about
    // 2.62 m.
    const float run = rise / std::tan(angle * 3.14159265f / 180.0f);
    const float length = std::hypot(rise, run);
    // The box is 0.5 m thick. Lowering its centre by 0.25 * cos 35°, about 0.20 m, puts the middle
    // of the upper face at half the rise. The negative angle lifts the far end, towards +z.
    Box("Ramp", {0.0f, rise / 2.0f - 0.25f * std::cos(angle * 3.14159265f / 180.0f), 2.0f + run / 2.0f},
        {3.0f, 0.5f, length}, {-angle, 0.0f, 0.0f});
    // Begins where the ramp's run ends and is 6 m long, reaching to about z = 10.1.
    Box("Platform", {0.0f, rise / 2.0f, 2.0f + run + 3.0f}, {3.0f, rise, 6.0f});
    auto& controller = Hero();
    Seconds(0.5);
    inputState.SetKey(Key::W, true);
    // At 2.5 m/s this is less than 8.75 m, enough to get onto the platform but not to walk off its
    // far end.
    Seconds(3.5);
    EXPECT_GT(hero->transform().position().z, 2.0f + run + 0.5f);
    EXPECT_NEAR(hero->transform().position().y, rise + 0.9f, 0.1f) << "on the platform";
    EXPECT_TRUE(controller.isGrounded);
    EXPECT_NEAR(std::abs(hero->transform().position().x), 0.0f, 0.05f) << "went straight up";
}

TEST_F(CharacterRig, SlidesBackOnASlopeSteeperThanItsLimit) {
    // Tilted by 60 degrees with its rising end towards +z, right in the hero's way.
    Box("Cliff", {0.0f, 1.0f, 3.5f}, {3.0f, 0.5f, 6.0f}, {-60.0f, 0.0f, 0.0f});
    Hero();
    Seconds(0.5);
    inputState.SetKey(Key::W, true);
    Seconds(3.0);
    // The hero's middle is at 0.9 on the floor, so this allows it to be pushed up the foot of the
    // slope by less than 0.7 m.
    EXPECT_LT(hero->transform().position().y, 1.6f) << "never climbed the 60 degree face";
}

// Sprinting covers 6 * 0.02 = 0.12 m in a step, so the capsule can be well inside its contact
// range from one step to the next.
TEST_F(CharacterRig, StopsAtAWallAndDoesNotPassThroughItAtSprintSpeed) {
    Box("Wall", {0.0f, 1.5f, 4.0f}, {10.0f, 3.0f, 0.5f});
    auto& controller = Hero();
    Seconds(0.5);
    inputState.SetKey(Key::W, true);
    inputState.SetKey(Key::LeftShift, true);
    Seconds(3.0);
    const float face = 4.0f - 0.25f;
    // The wall's near face is at 3.75 and the capsule's radius is 0.4, so contact is at z = 3.35.
    // The bounds, 3.37 and 3.25, allow 2 cm of overlap and 10 cm of gap.
    EXPECT_LT(hero->transform().position().z, face - 0.38f);
    EXPECT_GT(hero->transform().position().z, face - 0.5f) << "stands against it";
    const float pressed = hero->transform().position().z;
    Seconds(0.5);
    // Another half second of pushing must neither creep into the wall nor make the hero bounce off
    // it.
    EXPECT_NEAR(hero->transform().position().z, pressed, 0.01f);
    EXPECT_LE(animator->GetFloat("Speed"), 0.1f) << "pushing against a wall is standing";
    EXPECT_TRUE(controller.isGrounded);
    EXPECT_NEAR(hero->transform().up().y, 1.0f, 1e-3f);
}

TEST_F(CharacterRig, JumpsToItsJumpHeightAndTellsTheAnimatorWhenItLeavesAndLands) {
    auto& controller = Hero();
    Seconds(0.5);
    const float standing = hero->transform().position().y;
    inputState.SetKey(Key::Space, true);
    // Pressed for a single frame: the press starts the jump, and the key need not be held for the
    // full height.
    Frames(1);
    inputState.SetKey(Key::Space, false);
    float highest = standing;
    bool leftGround = false;
    // One second in single frames, so that the peak is caught and the whole jump, landing
    // included, fits in.
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        highest = std::max(highest, hero->transform().position().y);
        if (!controller.isGrounded) {
            leftGround = true;
            // The animator is told in the same frame in which the controller leaves the ground,
            // not a frame later.
            EXPECT_FALSE(animator->GetBool("Grounded"));
        }
    }
    EXPECT_TRUE(leftGround);
    EXPECT_NEAR(highest - standing, 1.0f, 0.1f);
    EXPECT_TRUE(controller.isGrounded);
    EXPECT_TRUE(animator->GetBool("Grounded"));
    EXPECT_NEAR(hero->transform().position().y, standing, 0.02f);

    // Holding the key does not jump again on landing.
    inputState.SetKey(Key::Space, true);
    // The first jump is over within a second, as seen above, so a hero that jumped again by itself
    // would still be in the air after one and a half.
    Seconds(1.5);
    EXPECT_NEAR(hero->transform().position().y, standing, 0.02f);
}

TEST_F(CharacterRig, WalksOffALedgeAndFallsUnderGravity) {
    // Two metres high and centred on the origin, so its top is at y = 2, where the hero's feet are
    // put, and its edge at z = 2.
    Box("Ledge", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
    auto& controller = Hero({0.0f, 2.0f, 0.0f});
    Seconds(0.5);
    EXPECT_TRUE(controller.isGrounded);
    inputState.SetKey(Key::W, true);
    Seconds(2.0);
    // Back to the standing height on the floor, 0.9: the hero has come down the full 2 m and was
    // not held up beside the ledge.
    EXPECT_NEAR(hero->transform().position().y, 0.9f, 0.05f);
    EXPECT_GT(hero->transform().position().z, 2.5f);
}

}  // namespace
}  // namespace charactertest

namespace charactertest {
namespace {

// On a phone: the stick moves the hero, the Run button makes it sprint and the Jump button jumps.
TEST_F(CharacterRig, TheOnScreenStickAndButtonsDriveTheHeroAsTheKeysDo) {
    // Puts a 200 by 200 control at an anchored position. The same coordinates are used for the
    // fingers below, so a finger at the control's position touches its middle.
    const auto place = [this](const std::string& name, engine::Vec2 at) -> engine::GameObject& {
        engine::GameObject& object = engine.CreateGameObject(name);
        auto& rect = object.AddComponent<ui::RectTransform>();
        rect.anchoredPosition = at;
        rect.sizeDelta = {200.0f, 200.0f};
        return object;
    };
    place("MoveJoyStick", {-400.0f, -200.0f}).AddComponent<input::Joystick>();
    place("RunButton", {400.0f, -200.0f}).AddComponent<input::TouchButton>().action = "Run";
    place("JumpButton", {400.0f, 100.0f}).AddComponent<input::TouchButton>().action = "Jump";
    auto& controller = Hero();
    Seconds(0.5);
    // A finger pushes the stick fully right: the camera looks along +z, so the hero goes +x.
    inputState.SetFinger(1, {-400.0f, -200.0f}, true);
    // The finger has to land on the stick before it moves, so that the next position is a drag
    // from the middle and not a touch at the edge.
    Frames(1);
    // 100 to the right is half the stick's width, its full deflection, and gives walking speed
    // like a key.
    inputState.SetFinger(1, {-300.0f, -200.0f}, true);
    Seconds(1.5);
    EXPECT_NEAR(animator->GetFloat("Speed"), 2.5f, 0.1f);
    EXPECT_GT(body->velocity().x, 2.4f);
    // A second finger while the first keeps the stick: the controls must follow each finger on its
    // own.
    inputState.SetFinger(2, {400.0f, -200.0f}, true);
    Seconds(1.5);
    EXPECT_NEAR(animator->GetFloat("Speed"), 6.0f, 0.1f);
    EXPECT_TRUE(controller.isSprinting);
    inputState.SetFinger(3, {400.0f, 100.0f}, true);
    // A fifth of a second after the press the hero is still on its way, more than 0.4 m above its
    // standing height of 0.9.
    Frames(10);
    EXPECT_FALSE(controller.isGrounded);
    EXPECT_GT(hero->transform().position().y, 1.3f);
    // Lifting the fingers has to bring stick and buttons back to rest, or the hero would go on
    // running.
    inputState.SetFinger(1, {-300.0f, -200.0f}, false);
    inputState.SetFinger(2, {400.0f, -200.0f}, false);
    inputState.SetFinger(3, {400.0f, 100.0f}, false);
    Seconds(1.5);
    EXPECT_LE(animator->GetFloat("Speed"), 0.1f);
    EXPECT_FALSE(controller.isSprinting);
}

}  // namespace
}  // namespace charactertest

namespace charactertest {
namespace {

// The limit lies between 0.28 and 0.45 m. A ledge below it is walked up without a jump, and a
// higher one stops the hero like a wall.
TEST_F(CharacterRig, WalksUpLedgesAsHighAsItsStepOffsetAndNoHigher) {
    const struct {
        float height;
        bool climbs;
    } cases[] = {{0.1f, true}, {0.2f, true}, {0.28f, true}, {0.45f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        // The element's index, 0 to 3, gives each case a lane 10 m from the last, so the 4 m wide
        // ledges of earlier cases are not in the way. It works only because c is a reference into
        // the array.
        const float x = 10.0f * static_cast<float>(&c - cases);
        // Stands on the floor with its front edge at z = 3 and its far end at z = 9.
        Box("Ledge", {x, c.height / 2.0f, 6.0f}, {4.0f, c.height, 6.0f});
        auto& controller = Hero({x, 0.0f, 0.0f});
        Seconds(0.5);
        inputState.SetKey(Key::W, true);
        // At most 6.25 m of walking: past the edge, but short of the far end.
        Seconds(2.5);
        inputState.SetKey(Key::W, false);
        Seconds(0.5);
        // A metre behind the front edge is out of reach for a hero held up by it.
        EXPECT_EQ(hero->transform().position().z > 4.0f, c.climbs);
        // The height tells standing on the ledge from standing before it: 0.9 + 0.28 = 1.18 for
        // the third case, 0.9 for the fourth.
        EXPECT_NEAR(hero->transform().position().y, 0.9f + (c.climbs ? c.height : 0.0f), 0.05f);
        EXPECT_TRUE(controller.isGrounded);
        // Hero() makes a new one each round, so the old one has to go before two of them answer to
        // the same keys.
        engine.Destroy(*hero);
        Frames(1);
    }
}

// Each stair is a block from the floor up, 0.2 m higher than the one before and starting 0.3 m
// further on. The last, with i = 5, is 1.2 m high and reaches from z = 4.5 to 7.5.
TEST_F(CharacterRig, ClimbsAFlightOfStairs) {
    for (int i = 0; i < 6; ++i)
        Box("Stair", {0.0f, 0.1f + 0.1f * static_cast<float>(i), 3.0f + 1.5f + 0.3f * static_cast<float>(i)},
            {2.0f, 0.2f + 0.2f * static_cast<float>(i), 3.0f});
    Hero();
    Seconds(0.5);
    inputState.SetKey(Key::W, true);
    // Up to 6.25 m at walking speed, which ends on the top stair if the steps do not hold the hero
    // up for long.
    Seconds(2.5);
    EXPECT_NEAR(hero->transform().position().y, 0.9f + 1.2f, 0.05f) << "on the top stair";
}

}  // namespace
}  // namespace charactertest
