// The level's small props, in headless scenes: the door that opens away from the player, the
// non-repeating random order, spinning, timed and fading objects, the frame-rate label and the
// pointer lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/play/AnimGif.h"
#include "game/play/DestroyFadeImage1.h"
#include "game/play/DestroyGameobject.h"
#include "game/play/FisherYatesRandom.h"
#include "game/play/HideMouse.h"
#include "game/play/RotateObject.h"
#include "game/play/SimpleDoor.h"
#include "game/play/Spawner.h"
#include "game/play/fps3.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"

namespace {

using engine::Vec3;

constexpr double kFrame = 0.02;  // one frame is one physics step

class PropsTest : public testing::Test {
  protected:
    // Member order matters here: the service set points at the log, the scope is built from the
    // set, and the world needs the engine. Destruction runs in reverse, so the engine and world go
    // while the services are still in place.
    PropsTest() : scopedServices(serviceSet) {}

    // The step can be changed for tests that depend on the frame length, such as the frame-rate
    // label.
    void Frames(int count, double step = kFrame) {
        for (int i = 0; i < count; ++i)
            engine.Step(step);
    }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet{.log = &logSink};
    services::ScopedServices scopedServices;
    engine::Engine engine;
    physics::PhysicsWorld world{engine};
};

TEST(FisherYatesRandomTest, ShortTablesGiveZeroAndEveryPassIsAPermutation) {
    // A fixed seed gives the same draws on every run.
    engine::Random::InitState(11);
    game::FisherYatesRandom random;
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Next(1), 0);
    EXPECT_EQ(random.prevValue, -1) << "a table under two changes nothing";
    for (int pass = 0; pass < 20; ++pass) {
        // Still -1 before the first pass, which no draw can equal, so the check on the first value
        // starts to matter from the second pass.
        const int last = random.prevValue;
        std::vector<int> values;
        for (int i = 0; i < 5; ++i)
            values.push_back(random.Next(5));
        EXPECT_NE(values.front(), last) << "a pass does not start with the value that ended the last";
        // Sorted, a pass must read 0 to 4 exactly, which rules out both a repeated and a skipped
        // value.
        std::sort(values.begin(), values.end());
        EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3, 4}));
    }
}

// With two values a pass is either 0,1 or 1,0, and the next pass starts with the other value than
// the last one: the sequence alternates.
TEST(FisherYatesRandomTest, TwoValuesAlternate) {
    engine::Random::InitState(3);
    game::FisherYatesRandom random;
    int previous = random.Next(2);
    for (int i = 0; i < 40; ++i) {
        // Inside a pass only the other value is left; across a pass boundary the rule against
        // repeating the last value forces the same choice.
        const int value = random.Next(2);
        EXPECT_NE(value, previous) << "draw " << i;
        previous = value;
    }
}

TEST(FisherYatesRandomTest, ATableThatShrinksMidPassStartsAgainWithinIt) {
    engine::Random::InitState(5);
    game::FisherYatesRandom random;
    for (int i = 0; i < 4; ++i)
        random.Next(6);  // position 4 of 6
    // Position 4 lies beyond a table of 3, so carrying on with the old pass would read outside the
    // new range.
    const int value = random.Next(3);
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 3);
}

// A door at the origin facing +Z, its trigger 4 m deep, its leaf on a hinge child.
class SimpleDoorTest : public PropsTest {
  protected:
    SimpleDoorTest() {
        engine::GameObject& doorObject = engine.CreateGameObject("Door");
        // Inactive until the pivot is assigned, because a door that starts without one turns
        // itself off.
        doorObject.SetActive(false);
        auto& volume = doorObject.AddComponent<physics::BoxCollider>();
        // Half of each size lies on either side of the origin: the trigger covers x from -2 to 2
        // and z from -3 to 3. The tests' positions at z = 2 and z = -2 are inside it, those 20 m
        // away outside.
        volume.size = {4.0f, 3.0f, 6.0f};
        volume.isTrigger = true;
        hinge = &engine.CreateGameObject("Hinge", &doorObject.transform());
        door = &doorObject.AddComponent<game::SimpleDoor>();
        door->pivot = hinge;
        doorObject.SetActive(true);

        player = &engine.CreateGameObject("Player");
        player->SetTag("Player");
        player->transform().localPosition = {0.0f, 0.0f, 20.0f};
        player->AddComponent<physics::BoxCollider>().size = Vec3(0.5f);
        auto& body = player->AddComponent<physics::Rigidbody>();
        body.useGravity = false;
        // Kinematic and without gravity, the player stays exactly where PlayerAt puts it, while
        // its body still takes part in trigger contacts.
        body.isKinematic = true;
        // Lets the components start while the player is still outside the trigger.
        Frames(1);
    }

    // Jumps straight to the position without crossing the space between, then gives the door that
    // many steps of 0.02 s to react.
    void PlayerAt(const Vec3& position, int frames) {
        player->transform().localPosition = position;
        Frames(frames);
    }

    // Plain pointers to objects the engine owns; they are valid as long as the fixture's engine
    // is.
    engine::GameObject* hinge = nullptr;
    engine::GameObject* player = nullptr;
    game::SimpleDoor* door = nullptr;
};

TEST_F(SimpleDoorTest, OpensAwayFromThePlayerAndNotForOneBesideIt) {
    // At x = 1.9 the player is inside the trigger, so it is the angle, not the distance, that
    // keeps the door shut.
    PlayerAt({1.9f, 0.0f, 0.1f}, 10);  // about 87 degrees off the door's forward axis
    EXPECT_FALSE(door->canOpen);
    EXPECT_FALSE(door->isInTransition);
    EXPECT_FLOAT_EQ(door->currentAngle.y, 0.0f);

    PlayerAt({0.0f, 0.0f, 2.0f}, 60);  // in front
    EXPECT_TRUE(door->isOpen);
    EXPECT_FALSE(door->invertAngle);
    EXPECT_FLOAT_EQ(door->currentAngle.y, 90.0f);
    // currentAngle is the door's own bookkeeping; this checks that the hinge has really been
    // turned by it.
    EXPECT_NEAR(engine::EulerFromQuat(hinge->transform().localRotation).y, 90.0f, 1e-3f);
}

TEST_F(SimpleDoorTest, OpensTheOtherWayFromBehindAndClosesAfterThePlayerLeaves) {
    PlayerAt({0.0f, 0.0f, -2.0f}, 60);
    EXPECT_TRUE(door->isOpen);
    EXPECT_TRUE(door->invertAngle);
    EXPECT_FLOAT_EQ(door->currentAngle.y, -90.0f);

    PlayerAt({0.0f, 0.0f, -20.0f}, 25);  // 0.5 s: still waiting out timeToClose
    EXPECT_FLOAT_EQ(door->currentAngle.y, -90.0f);
    // Together with the 25 frames above this makes 1.7 s since the player left, enough for the
    // wait and the swing back.
    Frames(60);
    EXPECT_FLOAT_EQ(door->currentAngle.y, 0.0f);
    EXPECT_FALSE(door->isOpen);
    EXPECT_FALSE(door->isInTransition);
}

TEST_F(SimpleDoorTest, OnlyTheTagsToOpenOperateItAndNoPivotTurnsItOff) {
    // Retagged while still outside, so the door never sees this object enter as a player.
    player->SetTag("Enemy");
    PlayerAt({0.0f, 0.0f, 2.0f}, 30);
    EXPECT_FALSE(door->isOpen);

    engine::GameObject& other = engine.CreateGameObject("Loose door");
    auto& loose = other.AddComponent<game::SimpleDoor>();
    Frames(1);
    EXPECT_FALSE(loose.enabled());
}

TEST_F(PropsTest, RotateObjectTurnsAboutItsNamedAxisEveryFrame) {
    // Speed is in degrees per frame, not per second: 10 over 3 frames gives 30. Axis names are
    // case-sensitive, and an unknown one leaves the object unturned.
    const struct {
        const char* axis;
        Vec3 expectedEuler;
    } cases[] = {{"y", {0, 30, 0}}, {"x", {30, 0, 0}}, {"Y", {0, 0, 0}}, {"w", {0, 0, 0}}};
    for (const auto& c : cases) {
        auto& spinner = engine.CreateGameObject("Spinner").AddComponent<game::RotateObject>();
        spinner.Axis = c.axis;
        spinner.Speed = 10.0f;
        Frames(3);
        // Directions are compared instead of Euler angles, since one rotation can be written as
        // several sets of angles.
        const Vec3 forward = spinner.transform().localRotation * Vec3(0, 0, 1);
        const Vec3 expected = engine::QuatFromEuler(c.expectedEuler) * Vec3(0, 0, 1);
        EXPECT_LT(glm::length(forward - expected), 1e-4f) << c.axis;
        engine.Destroy(spinner.gameObject());
    }
}

TEST_F(PropsTest, TimedAndFadingObjectsGoAwayOnTheGameClock) {
    auto& spent = engine.CreateGameObject("Flash").AddComponent<game::DestroyGameobject>();
    spent.TimeToDestroy = 0.5f;
    // The reference turns false once its object is destroyed, so it can still be asked when a
    // plain pointer would dangle.
    engine::Ref<engine::GameObject> flash = &spent.gameObject();
    // 20 frames are 0.4 s, just short of the 0.5 s; the next 10 bring it to 0.6 s.
    Frames(20);
    EXPECT_TRUE(flash);
    Frames(10);
    EXPECT_FALSE(flash) << "destroyed 0.5 s after its first frame";

    engine::GameObject& fade = engine.CreateGameObject("Hit");
    auto& image = fade.AddComponent<ui::Image>();
    fade.AddComponent<game::DestroyFadeImage1>();
    Frames(2);
    EXPECT_TRUE(fade.activeSelf());
    // Only a fully transparent image hides its object; the two frames before this left it showing.
    image.color.a = 0.0f;
    Frames(1);
    EXPECT_FALSE(fade.activeSelf());
    // 55 frames are 1.1 s, and the object is inactive throughout, so the waiting time has to run
    // on while it is hidden.
    Frames(55);  // re-armed after a second: shown again faded, it hides again
    fade.SetActive(true);
    Frames(1);
    EXPECT_FALSE(fade.activeSelf());
}

// Ten frames a second of game time on all five images, standing still while the clock does.
TEST_F(PropsTest, AnAnimatedPictureFollowsTheGameClock) {
    engine::GameObject& grass = engine.CreateGameObject("Grass");
    // Inactive until the pictures and all five image slots are filled in.
    grass.SetActive(false);
    auto& gif = grass.AddComponent<game::AnimGif>();
    std::vector<std::shared_ptr<const ui::Sprite>> frames;
    for (int i = 0; i < 4; ++i)
        frames.push_back(
            ui::Sprite::Create(std::make_shared<ui::Texture2D>(1, 1), {0, 0, 1, 1}, {0.5f, 0.5f}));
    gif.frames = frames;
    std::vector<ui::Image*> images;
    for (auto* slot : {&gif.Grass1, &gif.Grass2, &gif.Grass3, &gif.Grass4, &gif.Grass5}) {
        images.push_back(&engine.CreateGameObject("Blade").AddComponent<ui::Image>());
        *slot = images.back();
    }
    grass.SetActive(true);
    // Gives the index of the picture on the first image after checking that the others show the
    // same one. A sprite that is not in the list gives 4, which no check below expects.
    const auto shown = [&] {
        const auto at = std::find(frames.begin(), frames.end(), images[0]->sprite);
        for (const ui::Image* image : images)
            EXPECT_EQ(image->sprite, images[0]->sprite);
        return static_cast<int>(at - frames.begin());
    };
    Frames(5);  // 0.1 s
    EXPECT_EQ(shown(), 1);
    Frames(10);  // 0.3 s
    EXPECT_EQ(shown(), 3);
    // 0.4 s at ten pictures a second is picture 4, which wraps to 0 in a list of four.
    Frames(5);  // 0.4 s: round again
    EXPECT_EQ(shown(), 0);
    engine.clock().timeScale = 0.0;
    Frames(20);
    EXPECT_EQ(shown(), 0);
}

TEST_F(PropsTest, ASpawnerHidesItsOwnMarker) {
    engine::GameObject& point = engine.CreateGameObject("Spawn");
    auto& marker = point.AddComponent<render::MeshRenderer>();
    // The spawner is given no reference to the renderer; it has to find the one on its own object.
    point.AddComponent<game::Spawner>();
    Frames(1);
    EXPECT_FALSE(marker.enabled());
}

// 1 / frame time, the half to the even neighbour; "Pause" off the normal clock speed.
TEST_F(PropsTest, TheFrameRateLabelRoundsHalvesToEvenAndPausesOffNormalSpeed) {
    auto& label = engine.CreateGameObject("Fps").AddComponent<game::fps3>();
    // The two halves tell the rounding apart: 59.5 goes up to 60 and 60.5 down to 60, where
    // rounding halves up would give 61.
    const struct {
        double frameRate;
        const char* text;
    } cases[] = {{59.5, "FPS :60"}, {60.5, "FPS :60"}, {30.0, "FPS :30"}};
    for (const auto& c : cases) {
        // About one second at each rate, for example 59 frames of 1/59.5 s, so the label has time
        // to move on from the previous case.
        Frames(static_cast<int>(c.frameRate), 1.0 / c.frameRate);
        EXPECT_EQ(label.label(), c.text) << c.frameRate;
    }
    engine.clock().timeScale = 0.5;
    // 1.5 s of frames, but only 0.75 s of game time at half speed.
    Frames(90, 1.0 / 60.0);
    EXPECT_EQ(label.label(), "Pause");
}

TEST_F(PropsTest, HideMouseLocksThePointerAndEscapeGivesItBack) {
    input::InputState state;
    // Input keeps a pointer to this local state, so it is reset at the end of the test, before the
    // state goes out of scope.
    input::Input::Use(&state);
    engine.CreateGameObject("Pointer").AddComponent<game::HideMouse>();
    Frames(1);
    EXPECT_EQ(input::Cursor::lockState(), input::CursorLockMode::Confined);
    EXPECT_FALSE(input::Cursor::visible());
    state.SetKey(input::Key::Escape, true);
    // The key is set first, so that the frame begun here already counts it as pressed when the
    // component runs.
    state.BeginFrame();
    Frames(1);
    EXPECT_EQ(input::Cursor::lockState(), input::CursorLockMode::None);
    EXPECT_TRUE(input::Cursor::visible());
    input::Input::Use(nullptr);
}

}  // namespace
