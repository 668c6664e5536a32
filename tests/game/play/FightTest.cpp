// The level's fighting in headless scenes: the hero's flags and sounds, the hero's and enemies'
// health, the heal offer, bullets, kill credit, the breeding tap, the footstep messages and the
// minimap's zoom buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayScene.h"
#include "game/flow/EnemyCounter.h"
#include "game/flow/GameStat.h"
#include "game/play/CollisionMessage.h"
#include "game/play/DecreasePlayerHealth.h"
#include "game/play/EnemyDead.h"
#include "game/play/FootStepHandler.h"
#include "game/play/FootStepTrigger.h"
#include "game/play/GameManager.h"
#include "game/play/GoriilaScript.h"
#include "game/play/HealthIncreament.h"
#include "game/play/MapInOut.h"
#include "game/play/MyBulletDamage.h"
#include "game/play/MyEnemyDamage.h"
#include "game/play/MyPlayerHealth.h"
#include "game/play/PlayerManager.h"
#include "platform/assets/Model.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneData.h"
#include "platform/kits/ai/EnemyAnimal.h"
#include "platform/kits/character/RagdollCollision.h"
#include "platform/kits/character/ThirdPersonController.h"
#include "platform/kits/minimap/MapMarker.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/kits/weapons/Gun.h"
#include "platform/kits/weapons/ShooterAI.h"
#include "platform/kits/weapons/WeaponsComponents.h"
#include "platform/media/Animation.h"
#include "platform/media/Animator.h"
#include "platform/media/AnimatorController.h"
#include "platform/media/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"

namespace {

using engine::Vec3;

// What the character package's footstep player and ragdoll receive.
class StepProbe final : public engine::Component {
    // The macro declares StaticType, which is defined below the class.
    POUNCE_COMPONENT(StepProbe)
  public:
    void StepOnMesh(const std::string& name) { meshes.push_back(name); }
    void StepOnTerrain(Vec3) { ++terrains; }
    // Only the sender and the force are kept, not the record, which is passed by reference and
    // need not outlive the call.
    void OnRagdollCollisionEnter(const kits::character::RagdollCollision& record) {
        senders.push_back(record.sender());
        impacts.push_back(record.impactForce());
    }
    std::vector<std::string> meshes;
    int terrains = 0;
    std::vector<engine::GameObject*> senders;
    std::vector<float> impacts;
};

// Messages are found by these strings, so each must be spelled as its sender spells it; a method
// that is not listed here would receive nothing. The type is built once, on the first call.
const engine::ComponentType& StepProbe::StaticType() {
    static const auto type = engine::TypeBuilder<StepProbe>("StepProbe")
                                 .Message("StepOnMesh", &StepProbe::StepOnMesh)
                                 .Message("StepOnTerrain", &StepProbe::StepOnTerrain)
                                 .Message("OnRagdollCollisionEnter", &StepProbe::OnRagdollCollisionEnter)
                                 .Build();
    return type;
}

// There is one looping state and no transitions, so setting a flag changes nothing but the flag.
// The tests read the parameters back and need no real animation.
constexpr const char* kFlagsController = R"({
  "parameters": [
    {"name": "Speed", "type": "float", "default": 0}, {"name": "Walk", "type": "bool", "default": false},
    {"name": "Run", "type": "bool", "default": false}, {"name": "Idle", "type": "bool", "default": false},
    {"name": "Die", "type": "bool", "default": false}
  ],
  "clips": [{"name": "Idle", "length": 1.0, "loop": true}],
  "states": [{"name": "Idle", "clip": "Idle"}],
  "defaultState": "Idle",
  "transitions": []
})";

// Hero fills in stat and stick, so a test must call it before it asks whether a failure was
// reported; until then both pointers are null. A further call replaces them, and the test has to
// destroy the earlier objects itself.
class FightTest : public playtest::PlayScene {
  protected:
    // The controller is assigned after the component has been added, so the animator is switched
    // off and on again to be enabled with its controller in place.
    media::Animator& AnimatorOn(engine::GameObject& object) {
        auto& animator = object.AddComponent<media::Animator>();
        animator.controller = media::AnimatorController::Parse("flags", kFlagsController, "flags.json");
        animator.SetEnabled(false);
        animator.SetEnabled(true);
        return animator;
    }

    // A legacy animation whose model has clips of these names, each long enough to go on playing.
    media::Animation& ClipsOn(engine::GameObject& object, const std::vector<std::string>& names) {
        // The model is made in memory with a single node named after the object. Automatic play is
        // off, so a clip sounds out as playing only when a test or a script under test starts it,
        // and at 1000 s none ends by itself during a test.
        auto model = std::make_shared<assets::Model>();
        assets::ModelNode node;
        node.name = object.name();
        model->nodes.push_back(node);
        for (const std::string& name : names) {
            assets::AnimationClip clip;
            clip.name = name;
            clip.length = 1000.0f;
            model->animations.push_back(clip);
        }
        auto& animation = object.AddComponent<media::Animation>();
        animation.playAutomatically = false;
        animation.clips = names;
        animation.model = model;
        animation.SetEnabled(false);
        animation.SetEnabled(true);
        return animation;
    }

    // The hero at the origin: tagged, its trigger volume on a kinematic body, its health reporting
    // to a level controller.
    game::MyPlayerHealth& Hero(float health = 100.0f) {
        // The hero stays inactive until the health and the level controller are set, so no
        // component starts half configured. The volume reaches 1 m from the centre on each side,
        // and the kinematic body without gravity keeps it where the test puts it.
        engine::GameObject& hero = engine.CreateGameObject("Hero");
        hero.SetActive(false);
        hero.SetTag("Player");
        auto& volume = hero.AddComponent<physics::BoxCollider>();
        volume.isTrigger = true;
        volume.size = Vec3(2.0f);
        auto& body = hero.AddComponent<physics::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        // The stick stands in for the touch controls. Hiding it is the one effect of a reported
        // death that the fixture watches, so it starts out shown.
        stat = &engine.CreateGameObject("Stat").AddComponent<GameStat>();
        stick = &engine.CreateGameObject("Stick");
        stat->MoveJoyStick = stick;
        auto& playerHealth = hero.AddComponent<game::MyPlayerHealth>();
        playerHealth.Health = health;
        playerHealth.StatScr = stat;
        hero.SetActive(true);
        return playerHealth;
    }

    // A static box standing in the hero's volume, tagged and named as asked.
    engine::GameObject& Standing(const std::string& name, const std::string& tag,
                                 const Vec3& at = Vec3(0.0f)) {
        // The default place is the origin, which puts the half-metre box well inside the hero's
        // volume. Tests that want no contact pass a place far away, such as 30 m along x.
        engine::GameObject& object = engine.CreateGameObject(name);
        object.SetTag(tag);
        object.transform().localPosition = at;
        object.AddComponent<physics::BoxCollider>().size = Vec3(0.5f);
        return object;
    }

    // The level controller hides the touch controls when it hears of a death.
    bool FailureReported() const { return !stick->activeSelf(); }
    // Showing the stick again makes a second report visible: if the death were reported once more,
    // the stick would be hidden again.
    void ForgetFailure() { stick->SetActive(true); }

    GameStat* stat = nullptr;
    engine::GameObject* stick = nullptr;
};

}  // namespace

TEST_F(FightTest, TheHerosFlagsAndSoundLoopsFollowSpeedAndSprint) {
    // The speed is read from the root's animator and the sprint from the locomotion component,
    // while the flags are written to the animator of the model below. Both animators have the same
    // parameters, so a flag written to the wrong one would be noticed.
    engine::GameObject& root = engine.CreateGameObject("Gorilla");
    root.SetActive(false);
    media::Animator& rootAnimator = AnimatorOn(root);
    auto& locomotion = root.AddComponent<kits::character::ThirdPersonController>();
    locomotion.SetEnabled(false);  // the flags are read from what it writes, set here by hand
    engine::GameObject& model = engine.CreateGameObject("Model", &root.transform());
    media::Animator& flags = AnimatorOn(model);
    engine::GameObject& walk = engine.CreateGameObject("WalkSound");
    engine::GameObject& run = engine.CreateGameObject("RunSound");
    auto& script = root.AddComponent<game::GoriilaScript>();
    script.GorillaObject = &model;
    script.WalkSound = &walk;
    script.RunSound = &run;
    root.SetActive(true);

    // The rows run on one hero and depend on their order, because standing still does not clear
    // "Run" and moving does not clear "Idle". Row two sets "Run", row three adds "Idle" and keeps
    // "Run", and row five clears "Run" but keeps "Idle". Moving a row would change what the later
    // ones should expect.
    const struct {
        float speed;
        bool sprint;
        bool walkFlag, runFlag, idleFlag, walkShown, runShown;
    } rows[] = {
        {0.5f, false, true, false, false, true, false},  {0.5f, true, false, true, false, false, true},
        {0.05f, false, false, true, true, false, false},  // still after sprinting: "Run" stays
        {0.1f, true, false, true, true, false, false},    // exactly 0.1 is standing
        {0.11f, false, true, false, true, true, false},   // moving again: "Idle" stays
    };
    for (const auto& row : rows) {
        rootAnimator.SetFloat("Speed", row.speed);
        locomotion.isSprinting = row.sprint;
        Frames(1);
        SCOPED_TRACE(testing::Message() << "speed " << row.speed << " sprint " << row.sprint);
        EXPECT_EQ(flags.GetBool("Walk"), row.walkFlag);
        EXPECT_EQ(flags.GetBool("Run"), row.runFlag);
        EXPECT_EQ(flags.GetBool("Idle"), row.idleFlag);
        EXPECT_EQ(walk.activeSelf(), row.walkShown);
        EXPECT_EQ(run.activeSelf(), row.runShown);
        EXPECT_FALSE(rootAnimator.GetBool("Walk")) << "the flags go to the model, not the root";
    }
}

TEST_F(FightTest, OnlyTheEighthLevelMakesTheHeroKinematic) {
    // Stored levels count from 0, so 7 is the eighth level. The number is stored before the script
    // is added, and each round uses a new hero, so a body made kinematic in the first round cannot
    // carry over into the next.
    for (const auto& [level, kinematic] : {std::pair{7, true}, std::pair{6, false}, std::pair{0, false}}) {
        store.SetInt("LevelNum", level);
        engine::GameObject& root = engine.CreateGameObject("Gorilla");
        auto& body = root.AddComponent<physics::Rigidbody>();
        root.AddComponent<game::GoriilaScript>();
        Frames(1);
        EXPECT_EQ(body.isKinematic, kinematic) << "level " << level;
        engine.Destroy(root);
        Frames(1);
    }
}

TEST_F(FightTest, MeleeHurtsOnlyWhileARealEnemyBitesAtNormalSpeed) {
    // Every row after the first changes a single thing from it: the clip, the object's name, the
    // tag or the speed of the clock. An object called "Gun Controller" does no melee harm even
    // when it is tagged as an enemy and plays the attack.
    const struct {
        const char* name;
        const char* tag;
        const char* clip;
        double timeScale;
        bool hurts;
    } cases[] = {
        {"Wolf", "Enemy", "Attack", 1.0, true},
        {"Wolf", "Enemy", "Walk", 1.0, false},
        {"Gun Controller", "Enemy", "Attack", 1.0, false},
        {"Wolf", "Untagged", "Attack", 1.0, false},
        {"Wolf", "Enemy", "Attack", 0.5, false},
        {"Wolf", "Enemy", "Attack", 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.tag << " " << c.clip << " at " << c.timeScale);
        game::MyPlayerHealth& health = Hero(50.0f);
        engine::GameObject& splash = engine.CreateGameObject("Blood");
        splash.SetActive(false);
        health.BloodSplash = &splash;
        Frames(1);  // the level controller starts, setting the clock to normal speed
        // The enemy appears only after that first frame, so it cannot bite before the row's clock
        // speed has been set.
        engine::GameObject& enemy = Standing(c.name, c.tag);
        ClipsOn(enemy, {"Attack", "Walk"}).Play(c.clip);
        engine.clock().timeScale = c.timeScale;
        Frames(10);
        // The loss is checked as a range because it comes once per physics step, and ten frames
        // need not hold exactly ten steps. Ten steps would take 0.1 and leave 49.9; the lower
        // bound of 49.8 would be reached after twenty.
        if (c.hurts) {
            EXPECT_LT(health.Health, 50.0f);
            EXPECT_GT(health.Health, 49.8f) << "a hundredth per step";
            EXPECT_TRUE(splash.activeSelf());
        } else {
            EXPECT_EQ(health.Health, 50.0f);
            EXPECT_FALSE(splash.activeSelf());
        }
        // The clock goes back to normal speed and this round's level controller goes with its
        // hero, since Hero makes a new one for the next row.
        engine.clock().timeScale = 1.0;
        engine.Destroy(health.gameObject());
        engine.Destroy(enemy);
        engine.Destroy(stat->gameObject());
        Frames(1);
    }
}

// The checks stand 0.1 s on either side of the one second. At 0.9 s after the bite stops the
// overlay is still shown, and at 1.1 s it is gone. The time runs from the last bite, not from the
// first.
TEST_F(FightTest, TheBloodOverlayHidesASecondAfterTheLastBite) {
    game::MyPlayerHealth& health = Hero(50.0f);
    engine::GameObject& splash = engine.CreateGameObject("Blood");
    splash.SetActive(false);
    health.BloodSplash = &splash;
    engine::GameObject& enemy = Standing("Wolf", "Enemy");
    media::Animation& bite = ClipsOn(enemy, {"Attack"});
    bite.Play("Attack");
    Frames(5);
    ASSERT_TRUE(splash.activeSelf());
    bite.Stop();
    engine.RunFor(0.9, 0.02);
    EXPECT_TRUE(splash.activeSelf());
    engine.RunFor(0.2, 0.02);
    EXPECT_FALSE(splash.activeSelf());
}

// The pickup is switched off, not destroyed, so its reference can still be read afterwards. The
// feedback is shown at the same contact and hides by itself within the next 0.8 s.
TEST_F(FightTest, APickupShowsItsFeedbackAndGoesWithoutHealing) {
    game::MyPlayerHealth& health = Hero(50.0f);
    engine::GameObject& feedback = engine.CreateGameObject("Plus");
    feedback.SetActive(false);
    health.PickupAnimatedScore = &feedback;
    engine::GameObject& pickup = Standing("Banana", "Pickup");
    Frames(2);
    EXPECT_FALSE(pickup.activeSelf());
    EXPECT_TRUE(feedback.activeSelf());
    EXPECT_EQ(health.Health, 50.0f);
    engine.RunFor(0.8, 0.02);
    EXPECT_FALSE(feedback.activeSelf());
}

// The bar shows health as a part of 100, so 30 fills 0.3 of it. Health is set straight to -5 to
// show that passing below zero counts as a death without stopping at zero first.
TEST_F(FightTest, TheDeathIsReportedOnceAndStaysReportedAfterARefill) {
    game::MyPlayerHealth& health = Hero(30.0f);
    engine::GameObject& animated = engine.CreateGameObject("Animated");
    media::Animator& animator = AnimatorOn(animated);
    health.AnimatedPlayer = &animated;
    ui::Image& bar = engine.CreateGameObject("Bar").AddComponent<ui::Image>();
    health.HealthBar = &bar;
    Frames(1);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.3f);
    health.Health = -5.0f;
    Frames(3);
    EXPECT_TRUE(FailureReported());
    EXPECT_TRUE(animator.GetBool("Die"));
    ForgetFailure();
    // Refilling to 100 and dropping to 0 again would cause a second report if the script looked
    // only at the current health. The remembered report prevents it, and the refill does not clear
    // it.
    health.Health = 100.0f;
    Frames(1);
    health.Health = 0.0f;
    Frames(1);
    EXPECT_FALSE(FailureReported()) << "reported once";
    EXPECT_TRUE(health.dieReported());
}

// An enemy walked toward and away from the hero: close, it wears health down and holds fire; far,
// it shoots; beyond 100 m it stops; between 10 m and 20 m the gun keeps its last setting.
TEST_F(FightTest, ProximityDamageAndTheGunFollowTheDistance) {
    // The hero stands at the origin, so the enemy's x is the distance. The enemy has no collider,
    // so the melee damage of the hero's volume cannot mix with the loss by distance. Its own
    // health decides whether it may still hurt or shoot.
    game::MyPlayerHealth& health = Hero(90.0f);
    engine::GameObject& enemy = engine.CreateGameObject("Wolf");
    enemy.SetTag("Enemy");
    auto& own = enemy.AddComponent<game::MyEnemyDamage>();
    engine::GameObject& gunObject = engine.CreateGameObject("Gun Controller", &enemy.transform());
    auto& gun = gunObject.AddComponent<kits::weapons::ShooterAI>();
    auto& proximity = enemy.AddComponent<game::DecreasePlayerHealth>();
    proximity.GunController = &gunObject;
    Frames(1);

    // Each row is one frame and starts with the gun as the row before left it. At 15 m the gun is
    // first off, coming from 5 m, and later on, coming from 50 m. At 5 m with a slowed or stopped
    // clock there is no damage and the gun is left alone, so it stays on. The rows with a dead
    // enemy come last, since its death is handled for good.
    const struct {
        float distance;
        double timeScale;
        float enemyHealth;
        bool damaged;
        bool shooting;
    } steps[] = {
        {5.0f, 1.0, 100.0f, true, false},    {15.0f, 1.0, 100.0f, false, false},
        {50.0f, 1.0, 100.0f, false, true},   {15.0f, 1.0, 100.0f, false, true},
        {5.0f, 0.5, 100.0f, false, true},    {5.0f, 0.0, 100.0f, false, true},
        {150.0f, 1.0, 100.0f, false, false}, {50.0f, 1.0, 0.0f, false, false},
        {5.0f, 1.0, 0.0f, false, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message()
                     << step.distance << " m at " << step.timeScale << ", enemy health " << step.enemyHealth);
        enemy.transform().localPosition = {step.distance, 0.0f, 0.0f};
        own.Health = step.enemyHealth;
        engine.clock().timeScale = step.timeScale;
        // Health is compared with its value just before the frame, so each row checks its own
        // loss. One frame at 5 m takes 0.05, as from 90 to 89.95.
        const float before = health.Health;
        Frames(1);
        EXPECT_FLOAT_EQ(proximity.distance(), step.distance);
        if (step.damaged)
            EXPECT_FLOAT_EQ(health.Health, before - 0.05f);
        else
            EXPECT_EQ(health.Health, before);
        EXPECT_EQ(gun.enabled(), step.shooting);
    }
}

TEST_F(FightTest, TheHealOfferComesAtTenAndOnlyAWatchedVideoArmsItAgain) {
    // The offer watches the hero's health through GorillaPlayer. At 50 it stays closed, which
    // shows that the panel opens because of the drop to 10 and not at the start.
    game::MyPlayerHealth& health = Hero(50.0f);
    engine::GameObject& panel = engine.CreateGameObject("Rewarded");
    panel.SetActive(false);
    auto& offer = engine.CreateGameObject("Level").AddComponent<game::HealthIncreament>();
    offer.GorillaPlayer = &health.gameObject();
    offer.RewardedPanel = &panel;
    Frames(2);
    EXPECT_FALSE(panel.activeSelf());

    health.Health = 10.0f;
    Frames(1);
    EXPECT_TRUE(panel.activeSelf()) << "exactly 10 opens the offer";
    // The open offer pauses the game by setting the clock to 0. Both ways out, the watched video
    // and Cancel, must set it back to 1, or the level would stay frozen.
    EXPECT_EQ(engine.clock().timeScale, 0.0);
    offer.IncreaseHealthByVideoAd();  // no ads manager here: nothing else changes
    // Only the result string for a completed video heals. A skipped one leaves the panel open and
    // the clock stopped, so the player can still choose.
    offer.OnRewardedVideoComplete("incentivized_result_skipped", "tag");
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(engine.clock().timeScale, 0.0);

    // A completed video does four things together: it fills health to 100, closes the panel,
    // restarts the clock and arms the offer. The last shows only when health falls low again.
    offer.OnRewardedVideoComplete("incentivized_result_complete", "tag");
    EXPECT_EQ(health.Health, 100.0f);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(engine.clock().timeScale, 1.0);

    health.Health = 4.0f;
    Frames(1);
    EXPECT_TRUE(panel.activeSelf()) << "a watched video arms the offer again";
    // Cancel closes the panel and restarts the clock but leaves the offer unarmed. Without that
    // the panel would open again in the next frame, as health is still below 10.
    offer.Cancel();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(engine.clock().timeScale, 1.0);
    health.Health = 2.0f;
    Frames(3);
    EXPECT_FALSE(panel.activeSelf()) << "a declined offer is not made again";
    EXPECT_FALSE(offer.offerArmed());
}

// One heavy bullet from full-ish health to below zero: the death and the offer come in the same
// frame, and a watched video refills health without taking the death back.
TEST_F(FightTest, AHitFromAboveTenToDeadReportsTheDeathAndOpensTheOffer) {
    // The hero takes half of a bullet's damage, so a bullet of 80 takes 40 and brings 30 down to
    // -10. Health thus jumps over the range from 10 to 0 in one hit, and the offer must open for a
    // value below zero as well.
    game::MyPlayerHealth& health = Hero(30.0f);
    engine::GameObject& panel = engine.CreateGameObject("Rewarded");
    panel.SetActive(false);
    auto& offer = engine.CreateGameObject("Level").AddComponent<game::HealthIncreament>();
    offer.GorillaPlayer = &health.gameObject();
    offer.RewardedPanel = &panel;
    engine::GameObject& shot = engine.CreateGameObject("bullet");
    shot.AddComponent<physics::SphereCollider>().isTrigger = true;
    auto& bullet = shot.AddComponent<game::MyBulletDamage>();
    bullet.Damage = 80.0f;
    Frames(1);

    engine.clock().timeScale = 0.0;  // bullets hurt while paused as well
    // The handler is called directly, so the hit does not depend on a physics step, which a
    // stopped clock would not give.
    bullet.OnTriggerEnter(*health.gameObject().GetComponent<physics::BoxCollider>());
    EXPECT_EQ(health.Health, -10.0f);
    Frames(1);
    EXPECT_TRUE(FailureReported());
    EXPECT_TRUE(panel.activeSelf());
    // The stick is shown again before the refill, so the check at the end would catch a second
    // report made while health returns to 100.
    ForgetFailure();
    offer.OnRewardedVideoComplete("incentivized_result_complete", "");
    Frames(2);
    EXPECT_EQ(health.Health, 100.0f);
    EXPECT_TRUE(health.dieReported());
    EXPECT_FALSE(FailureReported()) << "reported once";
}

TEST_F(FightTest, AnEnemysDeathIsHandledOnceAndCountedOffOnce) {
    // The counter takes its total from NumberOfEnemies at the stored level, here entry 0, so it
    // starts at 3 and one death leaves 2. The enemy is put together while inactive, so its scripts
    // start with the gun and the score already assigned.
    auto& counter = engine.CreateGameObject("Scripts").AddComponent<EnemyCounter>();
    counter.NumberOfEnemies = {3};  // the stored level is 0
    engine::GameObject& enemy = engine.CreateGameObject("Wolf");
    enemy.SetActive(false);
    enemy.SetTag("Enemy");
    auto& box = enemy.AddComponent<physics::BoxCollider>();
    auto& marker = enemy.AddComponent<minimap::MapMarker>();
    media::Animation& animation = ClipsOn(enemy, {"death"});
    engine::GameObject& gunObject = engine.CreateGameObject("Gun Controller", &enemy.transform());
    auto& shooter = gunObject.AddComponent<kits::weapons::ShooterAI>();
    auto& gunAudio = gunObject.AddComponent<media::AudioSource>();
    // The gun's audio starts switched off because the death is expected to switch it on; left on,
    // the check below would prove nothing.
    gunAudio.SetEnabled(false);
    auto& gunBox = gunObject.AddComponent<physics::BoxCollider>();
    engine::GameObject& score = engine.CreateGameObject("Score");
    score.SetActive(false);
    auto& damage = enemy.AddComponent<game::MyEnemyDamage>();
    damage.GunController = &gunObject;
    damage.AnimatedScore = &score;
    enemy.SetActive(true);
    Frames(1);

    // Health goes far below zero in one step, so the death must be noticed by comparison and not
    // by reaching exactly 0.
    damage.Health = -400.0f;
    Frames(1);
    EXPECT_TRUE(damage.deathHandled());
    EXPECT_EQ(counter.TotalEnemies, 2);
    EXPECT_FALSE(shooter.enabled());
    EXPECT_EQ(marker.size, 0.0f);
    EXPECT_TRUE(animation.IsPlaying("death"));
    EXPECT_TRUE(score.activeSelf());
    EXPECT_TRUE(gunAudio.enabled());
    EXPECT_FALSE(box.enabled());
    EXPECT_FALSE(gunBox.enabled());

    // Changing the health of a body that is already dead must not start the handling again, or the
    // counter would drop to 1.
    damage.Health = -500.0f;
    // The Ref turns null when its object is destroyed, so it can be asked after the body is gone.
    // The plain references to the enemy and its components must not be used past that point. The
    // two waits add up to 5.1 s, just beyond the 5 s the body stays.
    engine::Ref<engine::GameObject> body = &enemy;
    engine.RunFor(1.1, 0.02);
    EXPECT_EQ(counter.TotalEnemies, 2) << "counted off once";
    EXPECT_FALSE(score.activeSelf());
    EXPECT_NE(body.Get(), nullptr) << "the body lies a while";
    engine.RunFor(4.0, 0.02);
    EXPECT_EQ(body.Get(), nullptr) << "the body goes 5 s after the death";
    EXPECT_EQ(counter.TotalEnemies, 2);
}

// The level scene keeps its counter on "GamePlayObjects/Scripts", not at a root.
TEST_F(FightTest, AnEnemysDeathIsCountedOffWhereverTheCounterHangs) {
    // In both rounds an object named "GamePlayObjects" exists, but only in the first does the
    // counter hang below it. The count must drop from 3 to 2 either way, and finding the counter
    // must not log an error on the way.
    for (const bool underGameplay : {true, false}) {
        SCOPED_TRACE(underGameplay ? "GamePlayObjects/Scripts" : "Scripts");
        engine::GameObject& gameplay = engine.CreateGameObject("GamePlayObjects");
        auto& counter = engine.CreateGameObject("Scripts", underGameplay ? &gameplay.transform() : nullptr)
                            .AddComponent<EnemyCounter>();
        counter.NumberOfEnemies = {3};  // the stored level is 0
        engine::GameObject& enemy = Standing("Wolf", "Enemy");
        auto& damage = enemy.AddComponent<game::MyEnemyDamage>();
        Frames(1);
        damage.Health = 0.0f;
        Frames(1);
        EXPECT_EQ(counter.TotalEnemies, 2);
        EXPECT_TRUE(logSink.Texts(services::LogLevel::Error).empty());
        // Everything made in this round is removed before the next, so a counter left behind
        // cannot be found in place of the new one.
        engine.Destroy(enemy);
        engine.Destroy(counter.gameObject());
        engine.Destroy(gameplay);
        Frames(1);
    }
}

// The level's bullets fired by a gun, which fires bullets kept from earlier shots: each flight
// hurts once and turns its trigger off, the next flight of the same bullet has it on again, and
// one a building stops goes back to the pool, so the next shot is that bullet again, still named
// as the game tests.
TEST_F(FightTest, PooledBulletsHurtOnceAFlightAndABuildingStillStopsThem) {
    // The bullet comes from scene text so that it has both the weapon package's "Bullet" and the
    // game's damage script. Each type named in the text must be registered first, or loading would
    // report a problem. The object is inactive, as it serves only as the template for shots.
    engine::ComponentRegistry registry;
    physics::RegisterComponents(registry);
    kits::weapons::RegisterComponents(registry);
    registry.Add(game::MyBulletDamage::StaticType());
    std::vector<std::string> problems;
    engine::SceneData::FromText(R"({"objects": [{"name": "bullet_normal 1", "active": false, "tag": "Bullet",
        "components": [{"type": "Bullet"}, {"type": "MyBulletDamage", "fields": {"Damage": 20}},
                       {"type": "SphereCollider", "fields": {"radius": 0.05, "isTrigger": true}}]}]})",
                                "Level.json", problems)
        ->Instantiate(engine, engine::SceneContext{registry, "/nonexistent"}, problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
    game::MyPlayerHealth& hero = Hero(100.0f);
    // The hero's volume is 2 m deep around z = 8, so a bullet fired from z = 0 at the same height
    // meets it at z = 7. At 40 m a second for 0.5 s a bullet can fly 20 m, which is enough, and
    // with no spread it flies straight.
    hero.transform().localPosition = {0, 1, 8};
    engine::GameObject& turret = engine.CreateGameObject("Turret");
    turret.transform().localPosition = {0, 1, 0};
    auto& gun = turret.AddComponent<kits::weapons::Gun>();
    // An inactive object is not found by an ordinary search, hence the search that includes them.
    gun.bulletTemplate = engine.FindIncludingInactive("bullet_normal 1");
    gun.infiniteAmmo = true;
    gun.fireRate = 1000.0f;
    gun.spread = 0.0f;
    gun.bulletSpeed = 40.0f;
    gun.bulletLifeTime = 0.5f;
    Frames(1);
    // Spent bullets stay in the scene but inactive, so the active clone is the one just fired. The
    // result is null if there is none, which the callers check before they use it.
    const auto shoot = [&] {
        EXPECT_TRUE(gun.Fire(&turret));
        engine::GameObject* shot = nullptr;
        for (const auto& object : engine.activeScene()->objects()) {
            if (object->name() == "bullet_normal 1(Clone)" && object->activeSelf()) shot = object.get();
        }
        return shot;
    };

    // Each hit takes half of 20, so health goes from 100 to 90 and then to 80. Were the trigger
    // left on after the first contact, one flight could take more than 10; were it not switched on
    // again, the second flight would take nothing.
    engine::GameObject* first = shoot();
    ASSERT_NE(first, nullptr);
    Frames(30);
    EXPECT_EQ(hero.Health, 90.0f);
    EXPECT_FALSE(first->activeSelf()) << "spent";
    engine::GameObject* second = shoot();
    ASSERT_EQ(second, first) << "the same bullet again";
    EXPECT_TRUE(second->GetComponent<physics::SphereCollider>()->enabled());
    Frames(30);
    EXPECT_EQ(hero.Health, 80.0f) << "once a flight";

    // The wall stands at z = 4, between the gun and the hero, so the bullet meets it first and the
    // hero stays at 80.
    engine::GameObject& wall = Standing("Wall", "Building", {0, 1, 4});
    wall.AddComponent<physics::Rigidbody>().isKinematic = true;
    Frames(1);
    // A Ref is held here, not a plain pointer, because it tells the two outcomes apart: it would
    // be null if the wall had destroyed the bullet, and it still points to an inactive object if
    // the bullet went back to the pool.
    engine::Ref<engine::GameObject> stopped = shoot();
    ASSERT_TRUE(stopped);
    Frames(10);
    ASSERT_TRUE(stopped) << "kept, not destroyed";
    EXPECT_FALSE(stopped->activeSelf()) << "the building stopped it";
    EXPECT_EQ(hero.Health, 80.0f);
    engine.Destroy(wall);
    Frames(1);
    engine::GameObject* next = shoot();
    // Getting the same object back proves that it returned to the pool. Its name must still carry
    // "(Clone)", since the rule for cars compares bullet names, and its trigger must be on again
    // for the hit that brings the hero from 80 to 70.
    ASSERT_EQ(next, stopped.Get()) << "the stopped bullet again";
    EXPECT_EQ(next->name(), "bullet_normal 1(Clone)");
    EXPECT_TRUE(next->GetComponent<physics::SphereCollider>()->enabled());
    Frames(30);
    EXPECT_EQ(hero.Health, 70.0f);
}

TEST_F(FightTest, BulletsFollowTheirFourRules) {
    game::MyPlayerHealth& hero = Hero(50.0f);
    // The handlers are called directly with the collider that is hit, so each rule is tested
    // without aiming or flight. The targets stand 30 m or more from the hero, clear of its volume.
    auto& heroCollider = *hero.gameObject().GetComponent<physics::BoxCollider>();
    const auto bullet = [this](const std::string& name) -> game::MyBulletDamage& {
        engine::GameObject& object = engine.CreateGameObject(name);
        object.AddComponent<physics::SphereCollider>().isTrigger = true;
        auto& damage = object.AddComponent<game::MyBulletDamage>();
        damage.Damage = 20.0f;
        return damage;
    };
    const auto sphereOn = [](const game::MyBulletDamage& b) {
        return b.gameObject().GetComponent<physics::SphereCollider>()->enabled();
    };

    engine::GameObject& enemy = Standing("Wolf", "Enemy", {30, 0, 0});
    auto& enemyHealth = enemy.AddComponent<game::MyEnemyDamage>();
    auto& enemyBox = *enemy.GetComponent<physics::BoxCollider>();
    auto& first = bullet("b1");
    // An enemy takes the full 20, from 100 to 80, where the hero below takes only 10. A bullet
    // that does harm switches its own sphere off, so it cannot harm again; one that meets a dead
    // enemy does nothing and keeps its sphere on.
    first.OnTriggerEnter(enemyBox);
    EXPECT_EQ(enemyHealth.Health, 80.0f);
    EXPECT_FALSE(sphereOn(first)) << "a bullet hits once";
    enemyHealth.Health = 0.0f;
    auto& second = bullet("b2");
    second.OnTriggerEnter(enemyBox);
    EXPECT_EQ(enemyHealth.Health, 0.0f) << "the dead take no more";
    EXPECT_TRUE(sphereOn(second));

    auto& third = bullet("b3");
    third.OnTriggerEnter(heroCollider);
    EXPECT_EQ(hero.Health, 40.0f) << "the hero takes half";
    EXPECT_FALSE(sphereOn(third));

    engine::GameObject& wall = Standing("Wall", "Building", {60, 0, 0});
    auto& fourth = bullet("b4");
    // The bullet is hidden at once and destroyed by the next frame, so it is followed through a
    // Ref. This one was made by hand; the bullet fired by a gun in the test above is kept for
    // another shot.
    engine::Ref<engine::GameObject> fourthObject = &fourth.gameObject();
    fourth.OnTriggerEnter(*wall.GetComponent<physics::BoxCollider>());
    EXPECT_FALSE(fourthObject->activeSelf());
    Frames(1);
    EXPECT_EQ(fourthObject.Get(), nullptr) << "a building stops the bullet";

    // Only the first of the two bullet names breaks a car. The car is then destroyed, but its
    // parts are first taken out of it and shown, so they outlive it. With the car at x = 90 and
    // the body 1 m above it, the freed body must stay at (90, 1, 0) in the world.
    for (const auto& [name, breaks] :
         {std::pair{"bullet_normal 1(Clone)", true}, std::pair{"bullet_normal 2(Clone)", false}}) {
        SCOPED_TRACE(name);
        engine::GameObject& car = Standing("Car", "Car", {90, 0, 0});
        engine::GameObject& body = engine.CreateGameObject("Body", &car.transform());
        engine::GameObject& wheels = engine.CreateGameObject("Wheels", &car.transform());
        body.transform().localPosition = {0, 1, 0};
        body.SetActive(false);
        wheels.SetActive(false);
        engine::Ref<engine::GameObject> carRef = &car;
        bullet(name).OnTriggerEnter(*car.GetComponent<physics::BoxCollider>());
        Frames(1);
        EXPECT_EQ(carRef.Get() == nullptr, breaks);
        EXPECT_EQ(body.activeSelf(), breaks);
        EXPECT_EQ(wheels.activeSelf(), breaks);
        EXPECT_EQ(body.transform().parent() == nullptr, breaks);
        if (breaks) {
            EXPECT_EQ(body.transform().position(), Vec3(90, 1, 0)) << "a part keeps its place";
        } else {
            // A car that did not break is still standing and is removed here. One that broke is
            // already gone, and its reference must not be used again.
            engine.Destroy(car);
        }
    }
}

TEST_F(FightTest, KillsCountOnlyForThePlayersWeaponHolder) {
    // A kill is credited by what the killer carries: the holder has a PlayerManager, the other
    // enemy has none, and the third killer has been destroyed before the message arrives.
    auto& manager = engine.CreateGameObject("Manager").AddComponent<game::GameManager>();
    engine::GameObject& holder = engine.CreateGameObject("Holder");
    holder.AddComponent<game::PlayerManager>();
    engine::GameObject& otherEnemy = engine.CreateGameObject("Other");
    engine::GameObject& gone = engine.CreateGameObject("Gone");
    engine::Ref<engine::GameObject> goneRef = &gone;
    gone.AddComponent<game::PlayerManager>();
    // The frame after Destroy lets the object really go, so goneRef is empty when it is sent. The
    // message must cope with an empty killer and count nothing for it, though that object once had
    // a PlayerManager.
    engine.Destroy(gone);
    Frames(1);
    engine::GameObject& victim = engine.CreateGameObject("Victim");
    victim.AddComponent<game::EnemyDead>();

    victim.SendMessage("OnDead", engine::Ref<engine::GameObject>(&otherEnemy));
    victim.SendMessage("OnDead", goneRef);
    EXPECT_EQ(manager.Killed, 0);
    // The two refused kills left the count at 0, so the 250 points and the single kill come from
    // this message alone.
    victim.SendMessage("OnDead", engine::Ref<engine::GameObject>(&holder));
    EXPECT_EQ(manager.Score, 250);
    EXPECT_EQ(manager.Killed, 1);
}

TEST_F(FightTest, AFootNamesTheMaterialOrTextureItStepsOn) {
    engine::GameObject& hero = engine.CreateGameObject("Hero");
    auto& probe = hero.AddComponent<StepProbe>();
    // The foot hangs two levels below the hero, with a leg between them, so the message has to
    // climb to the root to reach the probe.
    engine::GameObject& foot =
        engine.CreateGameObject("Foot", &engine.CreateGameObject("Leg", &hero.transform()).transform());
    auto& trigger = foot.AddComponent<game::FootStepTrigger>();

    using Type = game::FootStepHandler::StepHandleType;
    // Without a handler the first material is named. With one, its index chooses: 1 gives "Mud",
    // and -3, which is out of range, falls back to the first, "Stone". The handler's type decides
    // whether the material's name or its texture's name is sent. Ground tagged as the player, or
    // without a renderer, sends nothing.
    const struct {
        const char* tag;
        bool renderer;
        bool handler;
        int index;
        Type type;
        std::vector<std::string> sent;
    } cases[] = {
        {"Untagged", true, false, 0, Type::materialName, {"Stone"}},
        {"Untagged", true, true, 1, Type::materialName, {"Mud"}},
        {"Untagged", true, true, -3, Type::materialName, {"Stone"}},
        {"Untagged", true, true, 1, Type::textureName, {"mud_diffuse"}},
        {"Player", true, false, 0, Type::materialName, {}},
        {"Untagged", false, false, 0, Type::materialName, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " index " << c.index);
        probe.meshes.clear();
        engine::GameObject& ground = Standing("Ground", c.tag);
        if (c.renderer) {
            auto& renderer = ground.AddComponent<render::MeshRenderer>();
            for (const char* name : {"Stone", "Mud"}) {
                auto material = std::make_shared<render::Material>();
                material->name = name;
                material->mainTexture = std::make_shared<ui::Texture2D>(1, 1);
                // The textures are named differently from their materials, so the name that
                // arrives tells which of the two was read.
                material->mainTexture->name = std::string(name) == "Mud" ? "mud_diffuse" : "stone_diffuse";
                renderer.materials.push_back(material);
            }
        }
        if (c.handler) {
            auto& handler = ground.AddComponent<game::FootStepHandler>();
            handler.materialIndex = c.index;
            handler.stepHandleType = c.type;
        }
        // The trigger is handed the collider directly. The probe is emptied at the start of each
        // case, so what it holds now comes from this one step.
        trigger.OnTriggerEnter(*ground.GetComponent<physics::BoxCollider>());
        EXPECT_EQ(probe.meshes, c.sent);
        engine.Destroy(ground);
        Frames(1);
    }
}

TEST_F(FightTest, ALimbsContactGoesWholeToTheRagdollsRoot) {
    engine::GameObject& root = engine.CreateGameObject("Ragdoll");
    auto& probe = root.AddComponent<StepProbe>();
    engine::GameObject& limb =
        engine.CreateGameObject("Arm", &engine.CreateGameObject("Spine", &root.transform()).transform());
    auto& message = limb.AddComponent<game::CollisionMessage>();
    // The limb looks up its root on its first frame and remembers it, so this frame has to run
    // before any contact is reported.
    Frames(1);
    physics::Collision contact;
    // The impact force is the length of the relative velocity: the root of 9 + 16 is 5. The sender
    // must be the limb that was hit, although the message goes to the root.
    contact.relativeVelocity = {0.0f, 3.0f, 4.0f};
    message.OnCollisionEnter(contact);
    EXPECT_EQ(probe.senders, std::vector<engine::GameObject*>{&limb});
    EXPECT_EQ(probe.impacts, std::vector<float>{5.0f});
    // The limb torn off and its ragdoll gone: the root it took on its first frame is no more, and
    // nothing is sent, not even to where it now hangs.
    limb.transform().SetParent(nullptr, true);
    // This probe sits on the limb, which is now its own root. If the root were looked up again at
    // each contact, the message would land here; with the remembered root gone, it must stay
    // empty.
    auto& torn = limb.AddComponent<StepProbe>();
    engine.Destroy(root);
    Frames(1);
    message.OnCollisionEnter(contact);
    EXPECT_TRUE(torn.senders.empty());
}

TEST_F(FightTest, TheZoomButtonsToggleTheMapAndSwapEachOther) {
    engine::GameObject& mapObject = engine.CreateGameObject("MiniMap");
    auto& map = mapObject.AddComponent<minimap::MiniMap>();
    engine::GameObject& zoomIn = engine.CreateGameObject("ZoomIn");
    engine::GameObject& zoomOut = engine.CreateGameObject("ZoomOut");
    // The scene starts with the map small and only the zoom-in button shown. Each press must leave
    // exactly one of the two buttons visible, or the player could not undo it.
    zoomOut.SetActive(false);
    auto& buttons = engine.CreateGameObject("Buttons").AddComponent<game::MapInOut>();
    buttons.ZoomInButton = &zoomIn;
    buttons.ZoomOutButton = &zoomOut;
    // The script is given the map's object and not the component, so it has to reach the MiniMap
    // on that object to change the expanded flag.
    buttons.MiniMap = &mapObject;

    buttons.ZoomIn();
    EXPECT_TRUE(map.expanded);
    EXPECT_TRUE(zoomOut.activeSelf());
    EXPECT_FALSE(zoomIn.activeSelf());
    buttons.ZoomOut();
    EXPECT_FALSE(map.expanded);
    EXPECT_TRUE(zoomIn.activeSelf());
    EXPECT_FALSE(zoomOut.activeSelf());
}
