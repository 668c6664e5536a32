// Bullets fired again from their template's pool: what a kept bullet takes back from the template
// before its next flight, that a spent one hits nothing, and what the pool loses or keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WeaponRig.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneData.h"
#include "platform/kits/weapons/Bullet.h"
#include "platform/kits/weapons/BulletPool.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace weaponstest {
namespace {

using engine::GameObject;
using engine::Vec3;

// Stands for a game's own bullet component: a field of its own, and a trigger it turns off on
// what it meets, as the game's bullet damage does.
class Payload final : public engine::Component {
    // Declares StaticType, which is defined below the class.
    POUNCE_COMPONENT(Payload)
  public:
    // The only field registered with the type, so it is the one that returns to the template's
    // value. The touches counter is not registered and keeps adding up over a bullet's flights.
    float Damage = 0.0f;
    int touches = 0;
    // Needs a SphereCollider on the same object, as the template has. The collider stays off after
    // a touch, so a reused bullet could touch nothing unless the pool turned it on again.
    void OnTriggerEnter(physics::Collider&) override {
        ++touches;
        gameObject().GetComponent<physics::SphereCollider>()->SetEnabled(false);
    }
};

const engine::ComponentType& Payload::StaticType() {
    // Built on the first call and shared by later ones. The two strings are the names that the
    // template's text uses for the type and its field.
    static const auto type =
        engine::TypeBuilder<Payload>("Payload").Field("Damage", &Payload::Damage).Build();
    return type;
}

constexpr const char* kTemplate = R"({"objects": [
    {"name": "bullet_normal 2", "active": false, "tag": "Bullet",
     "components": [{"type": "Bullet"}, {"type": "Payload", "fields": {"Damage": 12}},
                    {"type": "SphereCollider", "fields": {"radius": 0.05, "isTrigger": true}}]}]})";

class BulletPoolTest : public WeaponRig {
  protected:
    // Payload is registered before the template is instantiated, so that its type name is known.
    // The template comes from scene data because one made in code cannot be copied. No spread
    // makes shots follow the aim exactly, and the high fire rate keeps shots a frame apart from
    // being refused. The closing frame lets the gun start with these settings.
    BulletPoolTest() {
        registry.Add(Payload::StaticType());
        std::vector<std::string> problems;
        engine::SceneData::FromText(kTemplate, "Pool.json", problems)
            ->Instantiate(engine, engine::SceneContext{registry, prefabs.Path()}, problems);
        EXPECT_TRUE(problems.empty()) << problems.front();
        original = engine.FindIncludingInactive("bullet_normal 2");
        turret = &engine.CreateGameObject("Turret");
        turret->transform().localPosition = {0.0f, 1.0f, 0.0f};
        gun = &GunOn(*turret, "Gun");
        gun->bulletTemplate = original;
        gun->infiniteAmmo = true;
        gun->fireRate = 1000.0f;
        gun->spread = 0.0f;
        gun->bulletLifeTime = 0.5f;
        Frames(1);
    }

    // The one shot just fired: the newest active copy.
    GameObject* Fire() {
        EXPECT_TRUE(gun->Fire(turret));
        // The loop keeps the last match, so with one bullet in flight it finds that one, whether
        // new or reused. It stays null when no copy is active, which callers check first.
        GameObject* shot = nullptr;
        for (const auto& object : engine.activeScene()->objects()) {
            if (object->name() == "bullet_normal 2(Clone)" && object->activeSelf()) shot = object.get();
        }
        return shot;
    }

    // Counts flying and kept copies alike, so the number is unchanged when a bullet is reused and
    // grows only with a new copy.
    int Copies() const {
        int count = 0;
        for (const auto& object : engine.activeScene()->objects())
            count += object->name() == "bullet_normal 2(Clone)" ? 1 : 0;
        return count;
    }

    GameObject* original = nullptr;
    GameObject* turret = nullptr;
    kits::weapons::Gun* gun = nullptr;
};

TEST_F(BulletPoolTest, AKeptBulletFliesAgainWithTheTemplatesStateAndNothingOfItsLastFlight) {
    auto& wall = Enemy("Wall", {0.0f, 0.0f, 10.0f}, 1000);
    wall.gameObject().AddComponent<physics::Rigidbody>().isKinematic = true;  // what triggers meet
    GameObject* first = Fire();
    ASSERT_NE(first, nullptr);
    // The wall is 10 m away, about 0.125 s of flight, so the hit is over by now while the 0.5 s
    // life time is not.
    Seconds(0.3);  // 80 m/s: on the wall
    auto& bullet = *first->GetComponent<kits::weapons::Bullet>();
    auto& payload = *first->GetComponent<Payload>();
    auto& sphere = *first->GetComponent<physics::SphereCollider>();
    ASSERT_TRUE(bullet.hit());
    EXPECT_EQ(wall.hitPoints, 990);
    EXPECT_EQ(payload.touches, 1);
    EXPECT_FALSE(sphere.enabled()) << "turned off on the hit";
    // These three changes stand for leftovers of a flight. Each differs from the template, so the
    // checks after the next shot can tell a restored value from an untouched one.
    payload.Damage = 0.0f;
    sphere.radius = 3.0f;
    first->SetTag("Spent");
    // Brings the total to 0.5 s, the bullet's life time.
    Seconds(0.2);
    ASSERT_FALSE(first->activeSelf()) << "spent, and kept";
    EXPECT_EQ(kits::weapons::BulletPool::Of(*original)->kept(), 1u);

    // The next shot goes the other way, from elsewhere, for someone else.
    engine.Destroy(wall.gameObject());
    turret->transform().localPosition = {5.0f, 1.0f, 0.0f};
    // A yaw of 90 degrees turns the aim from z to x, so the second flight shows in x while z stays
    // at 0.
    turret->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    gun->bulletLifeTime = 1.0f;
    Frames(1);
    GameObject* second = Fire();
    // The checks below read through references taken on the first flight, which describe this shot
    // only if it is the same object.
    ASSERT_EQ(second, first) << "the kept bullet, not a new copy";
    EXPECT_EQ(Copies(), 1);
    EXPECT_EQ(second->name(), "bullet_normal 2(Clone)");
    EXPECT_EQ(second->tag(), "Bullet");
    EXPECT_FLOAT_EQ(payload.Damage, 12.0f);
    EXPECT_TRUE(sphere.enabled());
    EXPECT_FLOAT_EQ(sphere.radius, 0.05f);
    EXPECT_FALSE(bullet.hit());
    EXPECT_EQ(bullet.shooter(), turret);
    EXPECT_NEAR(second->transform().position().x, 5.0f, 1e-4f);
    Seconds(0.1);
    EXPECT_NEAR(second->transform().position().x, 5.0f + 8.0f, 0.1f) << "along the new aim";
    EXPECT_NEAR(second->transform().position().z, 0.0f, 1e-3f);
    // This makes 0.9 s of the new 1 s life time, so the bullet must still fly; the 0.2 s after it
    // makes 1.1 s and ends it.
    Seconds(0.8);
    EXPECT_TRUE(second->activeSelf()) << "a whole new life time, not what was left of the last";
    Seconds(0.2);
    EXPECT_FALSE(second->activeSelf());
}

TEST_F(BulletPoolTest, ASpentBulletHitsNothingAndEachFlightHitsOnce) {
    auto& target = Enemy("Target", {0.0f, 0.0f, 10.0f}, 1000);
    target.gameObject().AddComponent<physics::Rigidbody>().isKinematic = true;
    GameObject* first = Fire();
    ASSERT_NE(first, nullptr);
    Seconds(1.0);
    EXPECT_EQ(target.hitPoints, 990);
    ASSERT_FALSE(first->activeSelf());
    // Kept where it stopped, on the target's face: a target walking through it takes nothing.
    target.transform().localPosition = {0.0f, 1.0f, 9.5f};
    Seconds(1.0);
    EXPECT_EQ(target.hitPoints, 990);
    EXPECT_EQ(first->GetComponent<Payload>()->touches, 1);
    // Puts the target back, so that the later shots meet it where the first one did.
    target.transform().localPosition = {0.0f, 1.0f, 10.0f};

    // Stopped in flight by the game, as its bullets are by what they meet: it hits nothing more.
    GameObject* second = Fire();
    ASSERT_EQ(second, first);
    // The target is about 0.125 s away, so after one frame the bullet is still on its way and has
    // hit nothing.
    Frames(1);
    second->SetActive(false);
    Seconds(1.0);
    EXPECT_EQ(target.hitPoints, 990);

    GameObject* third = Fire();
    ASSERT_EQ(third, first) << "a bullet deactivated by the game went back to the pool too";
    Seconds(1.0);
    // Down by 10 once more: of three flights only the first and third hit, which the touch count
    // of 2 confirms.
    EXPECT_EQ(target.hitPoints, 980);
    EXPECT_EQ(third->GetComponent<Payload>()->touches, 2);
}

TEST_F(BulletPoolTest, ABulletTheGameDestroysIsLostAndTheNextShotIsANewCopy) {
    GameObject* first = Fire();
    ASSERT_NE(first, nullptr);
    Frames(1);
    // What the game does to a bullet that meets a building, then a shot in the same frame.
    engine::Ref<GameObject> destroyed = first;
    // Deactivating alone would send the bullet back to the pool, as the previous test shows. With
    // Destroy following and no frame between, the pool must not hand it out for the next shot.
    first->SetActive(false);
    engine.Destroy(*first);
    GameObject* second = Fire();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "not the one on its way out";
    Frames(1);
    // The Ref tests false once the object is gone, which leaves the second shot as the only copy.
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(Copies(), 1);
}

TEST_F(BulletPoolTest, ThePoolKeepsAtMostItsBoundAndDestroysTheRest) {
    // Twenty guns more than the pool keeps, so twenty bullets have to be turned away.
    constexpr int kGuns = static_cast<int>(kits::weapons::BulletPool::kKept) + 20;
    std::vector<kits::weapons::Gun*> guns;
    for (int i = 0; i < kGuns; ++i) {
        GameObject& holder = engine.CreateGameObject("Holder");
        holder.transform().localPosition = {static_cast<float>(i), 1.0f, 0.0f};
        kits::weapons::Gun& another = GunOn(holder, "Gun");
        another.bulletTemplate = original;
        another.bulletLifeTime = 0.2f;
        guns.push_back(&another);
    }
    Frames(1);
    // All guns fire without a frame between them, so no bullet has come back yet and every shot
    // needs a new copy.
    for (kits::weapons::Gun* each : guns)
        EXPECT_TRUE(each->Fire(&each->gameObject()));
    EXPECT_EQ(Copies(), kGuns);
    Seconds(0.5);
    // The 0.5 s outlasts the 0.2 s life time, so all flights are over. Checking the copies too
    // shows that the surplus was destroyed and not just left inactive in the scene.
    EXPECT_EQ(kits::weapons::BulletPool::Of(*original)->kept(), kits::weapons::BulletPool::kKept);
    EXPECT_EQ(Copies(), static_cast<int>(kits::weapons::BulletPool::kKept));
}

TEST_F(BulletPoolTest, AGunHasItsPreparedBulletsMadeWhenItStartsAndFiresThem) {
    GameObject& holder = engine.CreateGameObject("Holder");
    kits::weapons::Gun& prepared = GunOn(holder, "Gun");
    prepared.bulletTemplate = original;
    // Has to be set before the frame below, in which the gun starts and makes its bullets ready.
    prepared.preparedBullets = 3;
    prepared.fireRate = 1000.0f;
    Frames(1);
    EXPECT_EQ(Copies(), 3);
    EXPECT_EQ(kits::weapons::BulletPool::Of(*original)->kept(), 3u);
    for (int shot = 0; shot < 3; ++shot) {
        EXPECT_TRUE(prepared.Fire(&holder));
        Frames(1);
    }
    EXPECT_EQ(Copies(), 3) << "each shot one of those made ready";
    // The pool is empty and no copy was added, so the three shots used three different bullets and
    // all are still out.
    EXPECT_EQ(kits::weapons::BulletPool::Of(*original)->kept(), 0u);
}

TEST_F(BulletPoolTest, ATemplateMadeInCodeCannotBeCopiedAndTheGunSaysSoOnce) {
    gun->bulletTemplate = &engine.CreateGameObject("Made in code");
    Frames(1);
    EXPECT_FALSE(gun->Fire(turret));
    Frames(1);
    EXPECT_FALSE(gun->Fire(turret));
    // Both shots fail, yet the list holds a single entry: the second failure is not logged again.
    EXPECT_EQ(
        logSink.Texts(services::LogLevel::Error),
        std::vector<std::string>{"Instantiate: 'Made in code' was created in code and has no data to copy"});
}

}  // namespace
}  // namespace weaponstest
