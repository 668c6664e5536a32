// The enemies' guns: aimed at the hero and fired while enabled, scattered and slow enough that a
// hero standing in the open is hit now and then and one running across is hit far less.
#include <gtest/gtest.h>

#include <cmath>

#include "WeaponRig.h"
#include "platform/kits/weapons/ShooterAI.h"

namespace weaponstest {
namespace {

using engine::Vec3;

class EnemyFireTest : public WeaponRig {
  protected:
    // An enemy at `position` whose child "Gun Controller" carries a gun tuned as the level's
    // enemies are: 1.5 shots a second, 2.5 degrees of scatter, 40 m/s bullets of 1 damage.
    kits::weapons::ShooterAI& Shooter(const Vec3& position, int seed) {
        auto& enemy = Enemy("Hyena", position, 100);
        engine::GameObject& gunObject = engine.CreateGameObject("Gun Controller");
        gunObject.transform().SetParent(&enemy.transform(), false);
        gunObject.transform().localPosition = {0.0f, 0.3f, 0.0f};
        gunObject.SetTag("Enemy");
        auto& gun = gunObject.AddComponent<kits::weapons::Gun>();
        gun.bulletTemplate = bulletTemplate;
        gun.clipSize = gun.ammo = 100000;
        gun.fireRate = 1.5f;
        gun.spread = 2.5f;
        gun.bulletSpeed = 40.0f;
        gun.damage = 1;
        gun.seed = seed;
        return gunObject.AddComponent<kits::weapons::ShooterAI>();
    }
    // The hero as a target: a capsule with hit points, standing or running 6 m/s to and fro
    // across the line of fire.
    kits::weapons::DamageManager& Target() {
        Hero();
        armour->hitPoints = 100000;
        return *armour;
    }
    struct Tally {
        int shots;
        int hits;
    };
    Tally Exchange(kits::weapons::ShooterAI& shooter, double seconds, bool running) {
        const int hitPointsBefore = armour->hitPoints;
        const int ammoBefore = shooter.gun() != nullptr ? shooter.gun()->ammo : 100000;
        const int frames = static_cast<int>(seconds / kStep);
        for (int i = 0; i < frames; ++i) {
            if (running) {
                // 8 m legs at 6 m/s.
                const float t = static_cast<float>(i * kStep) * 6.0f;
                const float leg = std::fmod(t, 16.0f);
                hero->transform().localPosition.x = (leg < 8.0f ? leg : 16.0f - leg) - 4.0f;
            }
            Frames(1);
        }
        return {100000 - shooter.gun()->ammo - (100000 - ammoBefore), hitPointsBefore - armour->hitPoints};
    }
};

TEST_F(EnemyFireTest, AStandingHeroIsHitSometimesAndARunningOneFarLess) {
    Target();
    auto& shooter = Shooter({0.0f, 0.0f, 30.0f}, 7);
    Frames(1);
    const Tally standing = Exchange(shooter, 60.0, false);
    const Tally running = Exchange(shooter, 60.0, true);
    EXPECT_NEAR(standing.shots, 90, 3) << "1.5 shots a second";
    EXPECT_GT(running.shots, 60) << "the aim keeps up well enough to go on firing";
    const double standingRate = static_cast<double>(standing.hits) / standing.shots;
    const double runningRate = static_cast<double>(running.hits) / running.shots;
    // The scatter's disc at 30 m is 1.3 m across each way; the hero covers about a quarter of it.
    EXPECT_GT(standingRate, 0.1);
    EXPECT_LT(standingRate, 0.5) << "scattered, not a sure hit";
    EXPECT_LT(runningRate, standingRate / 2.0);
}

// A fresh range of its own for each fight, so that every fight starts from the same state.
class Fight final : public EnemyFireTest {
  public:
    explicit Fight(int seed) {
        Target();
        auto& shooter = Shooter({5.0f, 0.0f, 25.0f}, seed);
        Frames(1);
        hits = Exchange(shooter, 30.0, false).hits;
    }
    void TestBody() override {}
    int hits = 0;
};

TEST_F(EnemyFireTest, TheSameSeedGivesTheSameFightAndAnotherSeedADifferentOne) {
    const int first = Fight(3).hits;
    EXPECT_GT(first, 0);
    EXPECT_EQ(Fight(3).hits, first);
    int others = 0;
    for (int seed : {4, 5, 6, 8})
        others += Fight(seed).hits != first ? 1 : 0;
    EXPECT_GT(others, 0);
}

TEST_F(EnemyFireTest, ShootsOnlyWhileEnabledAndInRange) {
    Target();
    auto& shooter = Shooter({0.0f, 0.0f, 30.0f}, 1);
    Frames(1);
    shooter.SetEnabled(false);
    EXPECT_EQ(Exchange(shooter, 5.0, false).shots, 0);
    shooter.SetEnabled(true);
    shooter.range = 20.0f;
    EXPECT_EQ(Exchange(shooter, 5.0, false).shots, 0);
    shooter.range = 60.0f;
    EXPECT_GT(Exchange(shooter, 5.0, false).shots, 5);
}

TEST_F(EnemyFireTest, TurnsTowardTheHeroAtItsTurnSpeedBeforeItFires) {
    Target();
    auto& shooter = Shooter({0.0f, 0.0f, 30.0f}, 1);
    shooter.turnSpeed = 45.0f;
    // Facing +z, away from the hero: 180 degrees to turn, four seconds at 45 a second.
    Frames(1);
    EXPECT_EQ(Exchange(shooter, 3.5, false).shots, 0);
    EXPECT_GT(Exchange(shooter, 1.0, false).shots, 0);
    const Vec3 toHero = glm::normalize(hero->transform().position() + Vec3(0.0f, shooter.aimHeight, 0.0f) -
                                       shooter.gun()->MuzzlePosition());
    EXPECT_GT(glm::dot(shooter.gun()->AimDirection(), toHero), 0.999f);
}

TEST_F(EnemyFireTest, ItsBulletsPassItsOwnBodyAndAreCreditedToItsGun) {
    Target();
    auto& shooter = Shooter({0.0f, 0.0f, 20.0f}, 2);
    shooter.gun()->spread = 0.0f;
    shooter.gun()->damage = 100000;
    shooter.aimTolerance = 0.5f;
    // The gun sits inside the enemy's box, and the first shot leaves once it has turned round.
    Seconds(3.0);
    EXPECT_TRUE(armour->isDead());
    EXPECT_EQ(armour->killer(), &shooter.gameObject());
    EXPECT_EQ(
        shooter.transform().parent()->gameObject().GetComponent<kits::weapons::DamageManager>()->hitPoints,
        100);
}

}  // namespace
}  // namespace weaponstest
