// Enemy animals in the rig level: patrolling, noticing the hero, chasing it around the wall,
// biting with the "Attack" clip, and giving up or stopping.
#include "platform/kits/ai/EnemyAnimal.h"

#include <algorithm>
#include <cmath>

#include "AnimalRig.h"
#include "platform/media/Animation.h"
#include "platform/media/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"

namespace aitest {
namespace {

using ai::EnemyAnimal;
using ai::EnemyState;

float Flat(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

const media::Animation& ClipsOf(const EnemyAnimal& enemy) {
    return *enemy.gameObject().GetComponent<media::Animation>();
}

const media::Animator& AnimatorOf(const EnemyAnimal& enemy) {
    return *enemy.gameObject().GetComponent<media::Animator>();
}

using EnemyAnimalTest = AnimalRig;

TEST_F(EnemyAnimalTest, PatrolsItsWaypointsInOrderAtAWalk) {
    BuildLevel();
    EnemyAnimal& enemy = SpawnEnemy("Wolf", {-8.0f, 0.0f, 0.0f});
    const engine::Vec3 points[] = {{-8.0f, 0.0f, -6.0f}, {-3.0f, 0.0f, -6.0f}, {-3.0f, 0.0f, 6.0f}};
    for (int i = 0; i < 3; ++i)
        enemy.waypoints.emplace_back(&Marker("Point " + std::to_string(i), points[i]));
    enemy.waypointWait = 0.5f;

    std::vector<int> visits;
    float fastest = 0.0f;
    bool walked = false;
    RunUntil([&] { return visits.size() >= 4; }, 40.0,
             [&] {
                 const engine::Vec3 at = enemy.transform().position();
                 for (int i = 0; i < 3; ++i) {
                     if (Flat(at, points[i]) < 0.5f && (visits.empty() || visits.back() != i))
                         visits.push_back(i);
                 }
                 fastest = std::max(fastest, AnimatorOf(enemy).GetFloat("Speed"));
                 walked = walked || ClipsOf(enemy).playing() == "Walk";
             });
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(enemy.state(), EnemyState::Patrol);
    EXPECT_TRUE(walked);
    // It walks the animator's walk band, under its run threshold.
    EXPECT_GT(fastest, 1.0f);
    EXPECT_LT(fastest, 3.0f);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// As a level authors one: its route by object paths, its animator by name, its tuning by field.
TEST_F(EnemyAnimalTest, AnEnemyAuthoredInSceneDataWalksItsRoute) {
    BuildLevel();
    LoadObjects(R"({"objects": [
        {"name": "Route", "children": [{"name": "A", "position": [-14, 0, -14]},
                                       {"name": "B", "position": [-14, 0, -4]}]},
        {"name": "Boar", "tag": "Enemy", "position": [-10, 0, -14],
         "components": [{"type": "NavMeshAgent"},
                        {"type": "Animator", "fields": {"controller": "enemy_animal"}},
                        {"type": "EnemyAnimal", "fields": {"waypoints": ["Route/B", "Route/A"],
                                                           "walkSpeed": 2.5, "waypointWait": 0}}]}]})");
    auto& boar = *engine.Find("Boar")->GetComponent<EnemyAnimal>();
    const engine::Vec3 b = engine.Find("Route/B")->transform().position();
    const engine::Vec3 a = engine.Find("Route/A")->transform().position();
    float fastest = 0.0f;
    bool reachedB = false;
    const bool reachedA =
        RunUntil([&] { return reachedB && Flat(boar.transform().position(), a) < 0.5f; }, 20.0,
                 [&] {
                     reachedB = reachedB || Flat(boar.transform().position(), b) < 0.5f;
                     fastest = std::max(fastest, AnimatorOf(boar).GetFloat("Speed"));
                 });
    EXPECT_TRUE(reachedA);
    EXPECT_NEAR(fastest, 2.5f, 0.1f);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(EnemyAnimalTest, SeesTheHeroOnlyWithinRangeAngleAndAClearLine) {
    BuildLevel();
    // A low wall on layer 9 near the enemy: it hides the hero unless the mask leaves layer 9 out.
    auto& screen = engine.CreateGameObject("Screen");
    screen.SetLayer(9);
    screen.transform().localPosition = engine::Vec3(-8.0f, 1.0f, 10.0f);
    screen.AddComponent<physics::BoxCollider>().size = engine::Vec3(1.0f, 2.0f, 2.0f);

    struct Case {
        const char* what;
        engine::Vec3 hero;
        uint32_t mask;
        bool seen;
    };
    // The enemy stands at (-12, 0, 12) facing +x, with the default 15 m, 120 degrees and 3 m.
    const uint32_t everything = 0xFFFFFFFFu;
    const Case cases[] = {
        {"ahead, 7 m, behind the screen", {-6.0f, 0.0f, 9.0f}, everything, false},
        {"behind the screen, its layer not looked at", {-6.0f, 0.0f, 9.0f}, ~(1u << 9), true},
        {"ahead and aside, 10 m", {-4.0f, 0.0f, 18.0f}, everything, true},
        {"ahead, past the sight range", {4.0f, 0.0f, 14.0f}, everything, false},
        {"outside the field of view", {-14.0f, 0.0f, 19.0f}, everything, false},
        {"behind it, close enough to hear", {-14.0f, 0.0f, 12.5f}, everything, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyAnimal& enemy = SpawnEnemy(c.what, {-12.0f, 0.0f, 12.0f});
        enemy.wanderRadius = 0.0f;  // stays where it stands
        enemy.sightMask = c.mask;
        PlaceHero(c.hero);
        RunFor(0.5);
        EXPECT_EQ(enemy.seesTarget(), c.seen);
        EXPECT_EQ(enemy.state() != EnemyState::Patrol, c.seen);
        engine.Destroy(enemy.gameObject());
        PlaceHero({15.0f, 0.0f, 15.0f});
        RunFor(0.1);
    }
}

TEST_F(EnemyAnimalTest, NoticesChasesAroundTheWallBitesWithTheAttackClipAndStopsWhenTheHeroIsGone) {
    BuildLevel();
    EnemyAnimal& enemy = SpawnEnemy("Wolf", {-6.0f, 0.0f, 0.0f});
    enemy.wanderRadius = 0.0f;
    const engine::Vec3 home = enemy.transform().position();

    // Behind the wall, in range and ahead: the wall hides it.
    PlaceHero({4.0f, 0.0f, 0.0f});
    RunFor(1.0);
    EXPECT_EQ(enemy.state(), EnemyState::Patrol);
    EXPECT_FALSE(enemy.seesTarget());

    // It steps out on the enemy's side, then sprints back behind the wall, faster than the enemy
    // runs, so the enemy has to go round the wall's end after it.
    PlaceHero({-1.0f, 0.0f, 6.0f});
    ASSERT_TRUE(RunUntil([&] { return enemy.state() == EnemyState::Chase; }, 0.5));
    const engine::Vec3 route[] = {{-1.0f, 0.0f, 6.0f}, {2.0f, 0.0f, 6.0f}, {4.0f, 0.0f, 0.0f}};
    int leg = 0;
    bool enteredWall = false;
    bool ran = false;
    float widest = 0.0f;
    const auto walkHero = [&] {
        if (leg < 2) {
            const engine::Vec3 to = route[leg + 1] - hero->transform().position();
            const float step = 6.0f * static_cast<float>(kFrame);
            if (glm::length(to) <= step) {
                PlaceHero(route[++leg]);
            } else {
                PlaceHero(hero->transform().position() + glm::normalize(to) * step);
            }
        }
        const engine::Vec3 at = enemy.transform().position();
        enteredWall = enteredWall || InsideWall(at);
        widest = std::max(widest, at.z);
        ran = ran || AnimatorOf(enemy).GetFloat("Speed") > 3.0f;
    };
    ASSERT_TRUE(RunUntil([&] { return enemy.state() == EnemyState::Attack; }, 15.0, walkHero));
    EXPECT_FALSE(enteredWall);
    EXPECT_GT(widest, 5.0f);  // round the wall's end
    EXPECT_TRUE(ran);
    EXPECT_LT(Flat(enemy.transform().position(), hero->transform().position()), enemy.attackRange);

    // Bites: the clip plays, the animator goes to its Attack state, the hero hears each one.
    bool clipPlayed = false;
    bool animatorAttacked = false;
    RunUntil([&] { return damage->hits >= 2; }, 5.0,
             [&] {
                 clipPlayed = clipPlayed || ClipsOf(enemy).playing() == "Attack";
                 animatorAttacked =
                     animatorAttacked || AnimatorOf(enemy).GetCurrentAnimatorStateInfo(0).IsName("Attack");
             });
    EXPECT_EQ(damage->hits, 2);
    EXPECT_EQ(damage->total, 2 * enemy.attackDamage);
    EXPECT_EQ(enemy.bites(), 2);
    EXPECT_TRUE(clipPlayed);
    EXPECT_TRUE(animatorAttacked);

    // The hero is gone: the enemy gives up at once, bites no more and walks home.
    hero->SetActive(false);
    RunFor(0.1);
    EXPECT_EQ(enemy.state(), EnemyState::Return);
    ASSERT_TRUE(RunUntil([&] { return enemy.state() == EnemyState::Patrol; }, 15.0));
    EXPECT_LT(Flat(enemy.transform().position(), home), 0.5f);
    EXPECT_NE(ClipsOf(enemy).playing(), "Attack");
    EXPECT_EQ(damage->hits, 2);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A pack: each closes in from its side, and each bites at its own pace, so a hero can fight three.
TEST_F(EnemyAnimalTest, APackSurroundsTheHeroAndEachBitesAtItsPace) {
    BuildLevel();
    PlaceHero({-10.0f, 0.0f, 10.0f});
    std::vector<EnemyAnimal*> pack;
    const engine::Vec3 starts[] = {{-16.0f, 0.0f, 10.0f}, {-10.0f, 0.0f, 16.0f}, {-10.0f, 0.0f, 4.0f}};
    for (int i = 0; i < 3; ++i) {
        EnemyAnimal& enemy = SpawnEnemy("Wolf " + std::to_string(i), starts[i]);
        enemy.hearingRange = 10.0f;  // each notices the hero whichever way it faces
        enemy.wanderRadius = 0.0f;
        pack.push_back(&enemy);
    }
    ASSERT_TRUE(RunUntil(
        [&] {
            return std::all_of(pack.begin(), pack.end(),
                               [](auto* e) { return e->state() == EnemyState::Attack; });
        },
        5.0));
    std::vector<int> bitesBefore;
    for (const EnemyAnimal* enemy : pack)
        bitesBefore.push_back(enemy->bites());
    float closest = 100.0f;
    RunUntil([] { return false; }, 6.0,
             [&] {
                 for (int i = 0; i < 3; ++i) {
                     for (int j = i + 1; j < 3; ++j)
                         closest = std::min(
                             closest, Flat(pack[i]->transform().position(), pack[j]->transform().position()));
                 }
             });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // 6 s at one bite in 1.5 s: four, or five with one just due as the count began.
        EXPECT_GE(pack[i]->bites() - bitesBefore[i], 3);
        EXPECT_LE(pack[i]->bites() - bitesBefore[i], 5);
        EXPECT_LT(Flat(pack[i]->transform().position(), hero->transform().position()), pack[i]->attackRange);
    }
    EXPECT_GT(closest, 0.8f);  // the crowd keeps them apart
    EXPECT_EQ(damage->total, damage->hits * pack[0]->attackDamage);
}

// Each way a hero can stop being hunted, from the middle of a fight.
TEST_F(EnemyAnimalTest, GivesUpAndReturnsWhenTheHeroIsGoneOrGetsAway) {
    BuildLevel();
    struct Case {
        const char* what;
        std::function<void(engine::GameObject&)> leave;
        double within;  // seconds in which it gives up
    };
    const Case cases[] = {
        {"deactivated", [](engine::GameObject& h) { h.SetActive(false); }, 0.1},
        {"no longer tagged", [](engine::GameObject& h) { h.SetTag("Untagged"); }, 0.1},
        {"out of range",
         [](engine::GameObject& h) {
             h.transform().localPosition = {-19.0f, 0.0f, -19.0f};
         },
         0.3},
        // Behind the wall and out of the chase's reach: it searches for giveUpTime, then goes.
        {"out of sight",
         [](engine::GameObject& h) {
             h.transform().localPosition = {19.0f, 0.0f, 0.0f};
         },
         4.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hero->SetActive(true);
        hero->SetTag("Player");
        EnemyAnimal& enemy = SpawnEnemy(c.what, {-14.0f, 0.0f, 10.0f});
        enemy.wanderRadius = 0.0f;
        enemy.runSpeed = 1.0f;  // slow, so the hero stays away once it left
        PlaceHero({-12.0f, 0.0f, 10.0f});
        ASSERT_TRUE(RunUntil([&] { return enemy.state() == EnemyState::Attack; }, 3.0));
        c.leave(*hero);
        const int bitesBefore = enemy.bites();
        EXPECT_TRUE(RunUntil([&] { return enemy.state() == EnemyState::Return; }, c.within));
        EXPECT_FALSE(RunUntil([&] { return enemy.state() == EnemyState::Chase; }, 1.0));
        EXPECT_LE(enemy.bites(), bitesBefore + 1);  // at most the bite already on its way
        engine.Destroy(enemy.gameObject());
        RunFor(0.1);
    }
}

TEST_F(EnemyAnimalTest, DeadOrSwitchedOffItHaltsAndBitesNoMore) {
    BuildLevel();
    struct Case {
        const char* what;
        std::function<void(EnemyAnimal&)> end;
    };
    const Case cases[] = {
        {"OnDead", [](EnemyAnimal& e) { e.gameObject().SendMessage("OnDead"); }},
        {"disabled with its agent",
         [](EnemyAnimal& e) {
             e.SetEnabled(false);
             e.gameObject().GetComponent<navigation::NavMeshAgent>()->SetEnabled(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyAnimal& enemy = SpawnEnemy(c.what, {-14.0f, 0.0f, -10.0f});
        enemy.wanderRadius = 0.0f;
        PlaceHero({-11.0f, 0.0f, -10.0f});
        // Mid-bite: the clip is on.
        ASSERT_TRUE(RunUntil([&] { return ClipsOf(enemy).playing() == "Attack"; }, 3.0));
        const int hitsBefore = damage->hits;
        c.end(enemy);
        RunFor(0.5);  // it slows to a halt
        const engine::Vec3 halted = enemy.transform().position();
        RunFor(3.0);
        EXPECT_EQ(damage->hits, hitsBefore);
        EXPECT_NE(ClipsOf(enemy).playing(), "Attack");
        EXPECT_LT(glm::distance(enemy.transform().position(), halted), 0.01f);
        engine.Destroy(enemy.gameObject());
        RunFor(0.1);
    }
}

TEST_F(EnemyAnimalTest, HurtFromBehindItTurnsOnTheHero) {
    BuildLevel();
    EnemyAnimal& enemy = SpawnEnemy("Wolf", {-10.0f, 0.0f, -10.0f});
    enemy.wanderRadius = 0.0f;
    PlaceHero({-18.0f, 0.0f, -10.0f});  // 8 m behind it: neither seen nor heard
    RunFor(1.0);
    ASSERT_EQ(enemy.state(), EnemyState::Patrol);

    enemy.gameObject().SendMessage("TakeDamage", 10);
    EXPECT_EQ(enemy.state(), EnemyState::Chase);
    ASSERT_TRUE(RunUntil([&] { return enemy.state() == EnemyState::Attack; }, 4.0));
    EXPECT_TRUE(enemy.seesTarget());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(EnemyAnimalTest, DeathSetsTheAnimatorsDeadFlagAndKeepsTheGameDeathClip) {
    BuildLevel();
    EnemyAnimal& enemy = SpawnEnemy("Wolf", {-14.0f, 0.0f, -10.0f});
    RunFor(0.5);
    auto& clips = *enemy.gameObject().GetComponent<media::Animation>();
    clips.Play("death");
    enemy.gameObject().SendMessage("OnDead");
    RunFor(0.5);
    EXPECT_EQ(enemy.state(), EnemyState::Dead);
    EXPECT_TRUE(AnimatorOf(enemy).GetBool("Dead"));
    EXPECT_TRUE(AnimatorOf(enemy).GetCurrentAnimatorStateInfo(0).IsName("Death"));
    EXPECT_EQ(clips.playing(), "death");
}

}  // namespace
}  // namespace aitest
