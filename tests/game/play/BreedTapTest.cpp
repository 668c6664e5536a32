// The breeding tap on the camera: a press of the mouse or the first finger readies the ally in the
// middle of the view, if it is near enough, tagged as an ally, and following the hero.
#include <gtest/gtest.h>

#include <string>

#include "game/play/RayCastBreed.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/kits/ai/AllyAnimal.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavWorld.h"
#include "platform/navigation/StaticColliders.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace {

using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;

class BreedTapTest : public testing::Test {
  protected:
    // The floor is 1 m thick with its centre at -0.5, so its top lies at height 0, where the
    // animals stand. The navigation mesh is built before any of them exists and so holds the floor
    // alone. The camera at height 1 looks level through the middle of an animal's box, which
    // reaches from 0 to 2.
    BreedTapTest() : scopedServices(serviceSet) {
        input::Input::Use(&input);
        auto& floor = engine.CreateGameObject("Floor");
        floor.transform().localPosition = Vec3(0.0f, -0.5f, 0.0f);
        floor.AddComponent<physics::BoxCollider>().size = Vec3(60.0f, 1.0f, 60.0f);
        engine.Step(kFrame);  // the step that tells which colliders are static
        navigation::NavGeometry geometry;
        navigation::AddStaticColliders(engine, geometry);
        EXPECT_TRUE(nav.Build(geometry));
        engine::GameObject& cameraObject = engine.CreateGameObject("Camera");
        cameraObject.transform().localPosition = Vec3(0.0f, 1.0f, 0.0f);
        cameraObject.AddComponent<render::Camera>();
        tap = &cameraObject.AddComponent<game::RayCastBreed>();
    }
    // The input is a member of this fixture, so the global pointer to it is cleared before it
    // dies.
    ~BreedTapTest() override { input::Input::Use(nullptr); }

    // A press set between calls comes before BeginFrame, so the step that follows in the same
    // frame already sees it.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            input.BeginFrame();
            engine.Step(kFrame);
        }
    }

    // An ally straight ahead of the camera, with the hero beside it (near enough to be followed
    // or not), given time to join.
    ai::AllyAnimal& Ally(float ahead, const std::string& tag, float heroAside) {
        hero = &engine.CreateGameObject("Hero");
        hero->SetTag("Player");
        hero->transform().localPosition = Vec3(heroAside, 0.0f, ahead);
        engine::GameObject& animal = engine.CreateGameObject("Deer");
        // The animal is put together while inactive, so its components come alive only once the
        // tag, the place and the box are set.
        animal.SetActive(false);
        animal.SetTag(tag);
        animal.transform().localPosition = Vec3(0.0f, 0.0f, ahead);
        animal.AddComponent<navigation::NavMeshAgent>().speed = 0.0f;  // stays in the middle of the view
        auto& box = animal.AddComponent<physics::BoxCollider>();
        box.size = Vec3(1.0f, 2.0f, 1.0f);
        box.center = Vec3(0.0f, 1.0f, 0.0f);
        auto& ally = animal.AddComponent<ai::AllyAnimal>();
        animal.SetActive(true);
        Frames(5);
        return ally;
    }

    // The physics and navigation worlds are built on the engine, so they are declared after it and
    // go before it.
    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet{.log = &logSink};
    services::ScopedServices scopedServices;
    input::InputState input;
    engine::Engine engine;
    physics::PhysicsWorld world{engine};
    navigation::NavWorld nav{engine};
    game::RayCastBreed* tap = nullptr;
    engine::GameObject* hero = nullptr;
};

// Each refused case changes one thing from the accepted click: the press, the distance, the tag or
// the hero's place. The reach lies somewhere between the 4 m that works and the 8 m that does not.
TEST_F(BreedTapTest, ATapReadiesOnlyAFollowingAllyWithinReach) {
    enum class Press { Mouse, Finger, None };
    const struct {
        const char* what;
        float ahead;
        const char* tag;
        float heroAside;
        Press press;
        bool readied;
    } cases[] = {
        {"a click on a following ally", 4.0f, "Ally", 2.0f, Press::Mouse, true},
        {"a finger on a following ally", 4.0f, "Ally", 2.0f, Press::Finger, true},
        {"no press", 4.0f, "Ally", 2.0f, Press::None, false},
        {"an ally out of reach", 8.0f, "Ally", 2.0f, Press::Mouse, false},
        {"an animal of another tag", 4.0f, "Untagged", 2.0f, Press::Mouse, false},
        {"an ally that does not follow", 4.0f, "Ally", 20.0f, Press::Mouse, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ai::AllyAnimal& ally = Ally(c.ahead, c.tag, c.heroAside);
        // This checks the setup before the tap. Without it, a refusal could come from an ally that
        // had not joined instead of from the condition under test.
        ASSERT_EQ(ally.isFollowing(), c.heroAside < ally.joinDistance);
        if (c.press == Press::Mouse) input.SetMouseButton(0, true);
        if (c.press == Press::Finger) input.SetFinger(1, {100.0f, 100.0f}, true);
        Frames(1);
        EXPECT_EQ(ally.isReadyToBreed(), c.readied);
        // The press is let go and both objects are destroyed before the next case, which makes its
        // own hero and ally at other distances. The two frames let the release and the removal
        // take effect, so no case starts with a button held or an old animal in view.
        input.SetMouseButton(0, false);
        input.SetFinger(1, {100.0f, 100.0f}, false);
        engine.Destroy(ally.gameObject());
        engine.Destroy(*hero);
        Frames(2);
    }
}

}  // namespace
