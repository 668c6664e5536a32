// Trigger volumes: when Enter, Stay and Exit come, to whom, and what leaving by being disabled,
// deactivated or destroyed sends.
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestSupport.h"
#include "platform/engine/GameObject.h"

namespace physicstest {
namespace {

using engine::Vec3;
using Events = std::vector<std::string>;

class TriggerTest : public PhysicsTest {
  protected:
    // A 4 m trigger cube around the origin, with a probe, and a floating body with a probe.
    TriggerTest() : zone(Box("Zone", {0.0f, 0.0f, 0.0f}, Vec3(4.0f))) {
        zone.isTrigger = true;
        ProbeOn(zone.gameObject());
    }

    physics::SphereCollider& Visitor(const Vec3& position) {
        auto& sphere = Sphere("Visitor", position);
        BodyOn(sphere).useGravity = false;
        ProbeOn(sphere.gameObject());
        return sphere;
    }

    physics::BoxCollider& zone;
};

TEST_F(TriggerTest, ABodyPassingThroughGetsEnterStayEveryStepAndExitOnBothSides) {
    auto& visitor = Visitor({-5.0f, 0.0f, 0.0f});
    visitor.gameObject().GetComponent<physics::Rigidbody>()->SetVelocity({10.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(TakeEvents(), Events{});
    // From x = -5 at 0.2 m a step, the sphere's edge passes the volume's far face after 38.
    Steps(44);
    const Events seen = TakeEvents();

    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(seen[0], "Zone.OnTriggerEnter(Visitor)");
    EXPECT_EQ(seen[1], "Visitor.OnTriggerEnter(Zone)");
    EXPECT_EQ(seen[seen.size() - 2], "Zone.OnTriggerExit(Visitor)");
    EXPECT_EQ(seen.back(), "Visitor.OnTriggerExit(Zone)");
    // 5 m of volume plus sphere at 0.2 m per step: stays in every step between.
    const auto stays = std::count(seen.begin(), seen.end(), "Zone.OnTriggerStay(Visitor)");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Visitor.OnTriggerStay(Zone)"), stays);
    EXPECT_EQ(static_cast<std::size_t>(2 * stays + 4), seen.size());
    EXPECT_GE(stays, 20);
    // The velocity is untouched: a trigger does not collide.
    EXPECT_FLOAT_EQ(visitor.gameObject().GetComponent<physics::Rigidbody>()->velocity().x, 10.0f);
}

TEST_F(TriggerTest, ABodyThatStartsInsideGetsEnterOnTheFirstStepThenStays) {
    Visitor({0.5f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(TakeEvents(), (Events{"Zone.OnTriggerEnter(Visitor)", "Visitor.OnTriggerEnter(Zone)"}));
    Steps(3);
    EXPECT_EQ(TakeEvents(), (Events{"Zone.OnTriggerStay(Visitor)", "Visitor.OnTriggerStay(Zone)",
                                    "Zone.OnTriggerStay(Visitor)", "Visitor.OnTriggerStay(Zone)",
                                    "Zone.OnTriggerStay(Visitor)", "Visitor.OnTriggerStay(Zone)"}));
}

TEST_F(TriggerTest, AKinematicBodyAndASleepingOneAreSeenToo) {
    auto& guard = Sphere("Guard", {0.0f, 0.0f, 0.0f});
    BodyOn(guard).isKinematic = true;
    ProbeOn(guard.gameObject());
    Floor(-2.0f);
    auto& crate = Box("Crate", {1.0f, -1.5f, 1.0f});
    BodyOn(crate);
    Steps(200);  // long enough for the crate to fall asleep
    ASSERT_TRUE(crate.gameObject().GetComponent<physics::Rigidbody>()->IsSleeping());
    TakeEvents();
    Steps(1);
    EXPECT_EQ(TakeEvents(), (Events{"Zone.OnTriggerStay(Guard)", "Guard.OnTriggerStay(Zone)",
                                    "Zone.OnTriggerStay(Crate)"}));
}

// A trigger carried by a body meets what a part of the body would: a wall standing in the level
// (a bullet against a building, a falling model on its landing block), and the zone; a body
// added to a trigger's object later carries it from then on.
TEST_F(TriggerTest, ATriggerCarriedByABodyMeetsStaticCollidersAndOtherTriggers) {
    Box("Wall", {6.0f, 0.0f, 0.0f});
    auto& bullet = Sphere("Bullet", {6.0f, 3.0f, 0.0f}, 0.2f);
    bullet.isTrigger = true;
    ProbeOn(bullet.gameObject());
    Steps(2);
    EXPECT_EQ(TakeEvents(), Events{}) << "a trigger on its own does not meet the wall";

    auto& body = BodyOn(bullet);
    body.useGravity = false;
    body.SetVelocity({0.0f, -5.0f, 0.0f});
    Steps(25);
    Events seen = TakeEvents();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Bullet.OnTriggerEnter(Wall)"), seen.end());

    auto& marker = Sphere("Marker", {0.0f, 0.0f, 0.0f}, 0.2f);
    marker.isTrigger = true;
    BodyOn(marker).useGravity = false;
    Steps(2);
    seen = TakeEvents();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Zone.OnTriggerEnter(Marker)"), seen.end());
}

TEST_F(TriggerTest, DisablingAColliderInsideSendsExitToBothAndEnablingItEntersAgain) {
    auto& visitor = Visitor({0.0f, 0.0f, 0.0f});
    Steps(2);
    TakeEvents();
    visitor.SetEnabled(false);
    Steps(1);
    EXPECT_EQ(TakeEvents(), (Events{"Zone.OnTriggerExit(Visitor)", "Visitor.OnTriggerExit(Zone)"}));
    Steps(2);
    EXPECT_EQ(TakeEvents(), Events{});
    visitor.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(TakeEvents(), (Events{"Zone.OnTriggerEnter(Visitor)", "Visitor.OnTriggerEnter(Zone)"}));
}

// A standing trigger that leaves the world (a spent bullet's) is kept aside while its collider
// exists; coming back, wherever it is then, it meets what is there and nothing of before.
TEST_F(TriggerTest, AStandingTriggerThatComesBackMeetsWhatIsWhereItIsNow) {
    struct Case {
        const char* what;
        int stepsAway;
        Vec3 backAt;
        Events events;
    };
    const Case cases[] = {
        {"back before a step",
         0,
         {0.0f, 0.0f, 0.0f},
         {"Zone.OnTriggerExit(Visitor)", "Visitor.OnTriggerExit(Zone)", "Zone.OnTriggerEnter(Visitor)",
          "Visitor.OnTriggerEnter(Zone)"}},
        {"back after steps, where it was",
         3,
         {0.0f, 0.0f, 0.0f},
         {"Zone.OnTriggerEnter(Visitor)", "Visitor.OnTriggerEnter(Zone)"}},
        {"back after steps, elsewhere",
         3,
         {20.0f, 0.0f, 0.0f},
         {"Zone.OnTriggerEnter(Other)", "Other.OnTriggerEnter(Zone)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& visitor = Visitor({0.0f, 0.0f, 0.0f});
        auto& other = Visitor({20.0f, 0.0f, 0.0f});
        other.gameObject().SetName("Other");
        zone.transform().localPosition = {0.0f, 0.0f, 0.0f};
        Steps(2);
        TakeEvents();
        zone.gameObject().SetActive(false);
        Steps(c.stepsAway);
        if (c.stepsAway > 0) {
            EXPECT_EQ(TakeEvents(), Events{"Visitor.OnTriggerExit(Zone)"});
            EXPECT_FALSE(world.Raycast({1.5f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f,
                                       physics::LayerMask::Everything(), physics::QueryTriggers::Collide))
                << "nor is it met by rays while it is away";
        }
        zone.transform().localPosition = c.backAt;
        zone.gameObject().SetActive(true);
        Steps(1);
        // In the order of the pairs' ids, which joining again renews.
        Events seen = TakeEvents();
        Events expected = c.events;
        std::sort(seen.begin(), seen.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
        engine.Destroy(visitor.gameObject());
        engine.Destroy(other.gameObject());
        Steps(1);
        TakeEvents();
    }
    zone.gameObject().SetActive(false);
    Steps(2);
    engine.Destroy(zone.gameObject());
    Steps(2);
    Visitor({0.0f, 0.0f, 0.0f});
    Steps(2);
    EXPECT_EQ(TakeEvents(), Events{}) << "a trigger destroyed while away is gone for good";
}

TEST_F(TriggerTest, ADeactivatedObjectLeavesButOnlyTheOtherSideHearsIt) {
    auto& visitor = Visitor({0.0f, 0.0f, 0.0f});
    Steps(2);
    TakeEvents();
    visitor.gameObject().SetActive(false);
    Steps(1);
    EXPECT_EQ(TakeEvents(), Events{"Zone.OnTriggerExit(Visitor)"});
    visitor.gameObject().SetActive(true);
    Steps(1);
    EXPECT_EQ(TakeEvents(), (Events{"Zone.OnTriggerEnter(Visitor)", "Visitor.OnTriggerEnter(Zone)"}));
}

TEST_F(TriggerTest, ADestroyedColliderSendsNothing) {
    auto& visitor = Visitor({0.0f, 0.0f, 0.0f});
    Steps(2);
    TakeEvents();
    engine.Destroy(visitor.gameObject());
    Steps(1);  // destroyed at the end of this frame, after its physics step
    EXPECT_EQ(TakeEvents(), (Events{"Zone.OnTriggerStay(Visitor)", "Visitor.OnTriggerStay(Zone)"}));
    Steps(3);
    EXPECT_EQ(TakeEvents(), Events{});
}

TEST_F(TriggerTest, ADisabledProbeHearsNothingWhileTheOtherSideDoes) {
    Visitor({0.0f, 0.0f, 0.0f});
    zone.gameObject().GetComponent<Probe>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(TakeEvents(), Events{"Visitor.OnTriggerEnter(Zone)"});
}

TEST_F(TriggerTest, StaticCollidersAndOtherTriggersNeverOverlapATrigger) {
    ProbeOn(Box("Pillar", {0.0f, 0.0f, 0.0f}).gameObject());
    auto& other = Box("Other", {0.5f, 0.0f, 0.0f});
    other.isTrigger = true;
    ProbeOn(other.gameObject());
    Steps(3);
    EXPECT_EQ(TakeEvents(), Events{});
}

TEST_F(TriggerTest, ACallOnTheBodysObjectForAChildTrigger) {
    auto& hero = Object("Hero", {0.0f, 0.0f, 0.0f});
    auto& core = hero.AddComponent<physics::SphereCollider>();
    core.radius = 0.25f;
    auto& body = hero.AddComponent<physics::Rigidbody>();
    body.useGravity = false;
    ProbeOn(hero);
    auto& sense = engine.CreateGameObject("Sense", &hero.transform());
    auto& senseCollider = sense.AddComponent<physics::SphereCollider>();
    senseCollider.radius = 2.0f;
    senseCollider.isTrigger = true;
    ProbeOn(sense);
    zone.SetEnabled(false);
    auto& enemy = Box("Enemy", {2.2f, 0.0f, 0.0f});
    BodyOn(enemy).isKinematic = true;
    ProbeOn(enemy.gameObject());
    Steps(1);
    // The sense volume belongs to the hero's body: its own object and the hero's hear the enemy.
    // The hero's core does not count as an overlap of its own sense.
    EXPECT_EQ(TakeEvents(), (Events{"Sense.OnTriggerEnter(Enemy)", "Hero.OnTriggerEnter(Enemy)",
                                    "Enemy.OnTriggerEnter(Sense)"}));
    EXPECT_EQ(senseCollider.attachedRigidbody(), &body);
}

}  // namespace
}  // namespace physicstest
