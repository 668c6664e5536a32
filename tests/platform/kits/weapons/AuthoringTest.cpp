// The weapon kit as a level authors it: the hero's guns and the enemies' gun controllers, every
// field read from scene data through the registered types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/weapons/Bullet.h"
#include "platform/kits/weapons/Crosshair.h"
#include "platform/kits/weapons/DamageManager.h"
#include "platform/kits/weapons/Gun.h"
#include "platform/kits/weapons/PlayerController.h"
#include "platform/kits/weapons/PlayerDead.h"
#include "platform/kits/weapons/ShooterAI.h"
#include "platform/kits/weapons/WeaponController.h"
#include "platform/kits/weapons/WeaponsComponents.h"
#include "platform/services/ImageDecoder.h"
#include "platform/ui/PictureCache.h"
#include "platform/ui/PictureSet.h"
#include "platform/ui/Texture2D.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "tests/platform/kits/KitSceneTest.h"

namespace {

// One scene text sets the fields of the weapon components, and the first test compares the built
// components with it value by value. The fixture registers the component types and writes the
// rifle's picture to a temporary folder, both of which have to happen before Build turns the text
// into objects. Fields that point elsewhere are written as object names or paths and checked by
// address. The second test builds a controller with no gun and looks for the complaint in the log.
constexpr const char* kLevel = R"({"objects": [
    {"name": "bullet_normal 1", "active": false,
     "components": [{"type": "Bullet", "fields": {"speed": 90, "lifeTime": 3, "hitLinger": 0.1, "damage": 4}}]},
    {"name": "Guns", "children": [
        {"name": "Rifle", "components": [{"type": "Gun", "fields": {
            "clipSize": 40, "ammo": 12, "infiniteAmmo": true, "reloadTime": 2.5, "fireRate": 9, "damage": 7,
            "spread": 0.5, "recoilKick": 2, "recoilRecovery": 6, "bulletSpeed": 120, "bulletLifeTime": 1.5,
            "bulletTemplate": "bullet_normal 1", "muzzle": "Guns/Rifle/Tip", "seed": 42, "icon": "ui/rifle",
            "preparedBullets": 3}}],
         "children": [{"name": "Tip"}]},
        {"name": "Pistol", "components": [{"type": "Gun"}]}],
     "components": [
        {"type": "WeaponController", "fields": {"weapons": ["Guns/Rifle", "Guns/Pistol"], "currentWeapon": 1}},
        {"type": "PlayerController", "fields": {"active": false, "lockMouse": false}},
        {"type": "DamageManager", "fields": {"hitPoints": 300, "destroyOnDeath": true, "destroyDelay": 2}},
        {"type": "Crosshair", "fields": {"range": 70, "enemyTag": "Foe", "size": 20,
                                         "whiteColor": [1, 1, 1, 0.5], "redColor": [1, 0, 0, 1]}},
        {"type": "PlayerDead", "fields": {"gameOverComponent": "Score", "gameOverOperation": "End"}}]},
    {"name": "Gun Controller", "components": [
        {"type": "Gun"},
        {"type": "ShooterAI", "fields": {"target": "Guns", "targetTag": "Hero", "aimHeight": 0.8,
                                         "turnSpeed": 60, "range": 45, "aimTolerance": 3}}]}]})";

class WeaponsAuthoringTest : public kittest::KitSceneTest {
  protected:
    // Registration comes before any Build, since the scene text refers to components by their type
    // names.
    WeaponsAuthoringTest() : scopedPictures(pictureSet) {
        kits::weapons::RegisterComponents(registry);
        // The picture is 3 by 2 pixels at 4 bytes each, so 24 bytes. Its width of 3 is what the
        // icon check looks for. The scene names it "ui/rifle", without the extension.
        testing_support::WriteFile(pictures.Path() / "ui" / "rifle.png",
                                   services::EncodePng({3, 2, std::vector<uint8_t>(3 * 2 * 4, 200)}));
    }

    // The order of these four members matters: each is built from the one before it, and they are
    // destroyed in reverse, so the scope ends before the set, the cache and the folder go.
    testing_support::TempDir pictures;
    ui::PictureCache cache{pictures.Path()};
    ui::PictureSet pictureSet{&cache};
    ui::ScopedPictures scopedPictures;
};

TEST_F(WeaponsAuthoringTest, EveryFieldReadsFromSceneData) {
    Build(kLevel, "Level.json");
    // Stops the test here on a bad scene, before the lookups below dereference what they find. The
    // message is evaluated only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(problems.empty()) << problems.front();

    // The bullet is authored inactive, hence this lookup; the active objects below are found with
    // Find.
    const auto& bullet =
        *engine.FindIncludingInactive("bullet_normal 1")->GetComponent<kits::weapons::Bullet>();
    EXPECT_EQ(bullet.speed, 90.0f);
    EXPECT_EQ(bullet.lifeTime, 3.0f);
    // Compared exactly, with no tolerance: the 0.1 in the text has to become the same float as the
    // literal.
    EXPECT_EQ(bullet.hitLinger, 0.1f);
    EXPECT_EQ(bullet.damage, 4);

    const auto& rifle = *engine.Find("Guns/Rifle")->GetComponent<kits::weapons::Gun>();
    EXPECT_EQ(rifle.clipSize, 40);
    EXPECT_EQ(rifle.ammo, 12);
    EXPECT_TRUE(rifle.infiniteAmmo);
    EXPECT_EQ(rifle.reloadTime, 2.5f);
    EXPECT_EQ(rifle.fireRate, 9.0f);
    EXPECT_EQ(rifle.damage, 7);
    EXPECT_EQ(rifle.spread, 0.5f);
    EXPECT_EQ(rifle.recoilKick, 2.0f);
    EXPECT_EQ(rifle.recoilRecovery, 6.0f);
    EXPECT_EQ(rifle.bulletSpeed, 120.0f);
    EXPECT_EQ(rifle.bulletLifeTime, 1.5f);
    // The template is given by name and the muzzle by path. Both must resolve to the very objects
    // in the scene, not to copies. Tip appears in the text after the gun that refers to it, so a
    // reference may point forward.
    EXPECT_EQ(rifle.bulletTemplate.Get(), engine.FindIncludingInactive("bullet_normal 1"));
    EXPECT_EQ(rifle.muzzle.Get(), engine.Find("Guns/Rifle/Tip"));
    EXPECT_EQ(rifle.seed, 42);
    // An assertion and not an expectation, because the next line reads through the pointer.
    ASSERT_NE(rifle.icon, nullptr) << "the HUD's picture of the gun";
    EXPECT_EQ(rifle.icon->width(), 3u);
    EXPECT_EQ(rifle.preparedBullets, 3);

    engine::GameObject& guns = *engine.Find("Guns");
    const auto& weapons = *guns.GetComponent<kits::weapons::WeaponController>();
    ASSERT_EQ(weapons.weapons.size(), 2u);
    // The list names objects, but each entry holds the Gun component found on that object.
    EXPECT_EQ(weapons.weapons[0].Get(), &rifle);
    EXPECT_EQ(weapons.weapons[1].Get(), engine.Find("Guns/Pistol")->GetComponent<kits::weapons::Gun>());
    EXPECT_EQ(weapons.currentWeapon, 1);
    // The index counts from zero, so 1 selects the pistol, the second entry.
    EXPECT_EQ(weapons.current(), weapons.weapons[1].Get());
    EXPECT_FALSE(guns.GetComponent<kits::weapons::PlayerController>()->active);
    EXPECT_FALSE(guns.GetComponent<kits::weapons::PlayerController>()->lockMouse);
    const auto& health = *guns.GetComponent<kits::weapons::DamageManager>();
    EXPECT_EQ(health.hitPoints, 300);
    EXPECT_TRUE(health.destroyOnDeath);
    EXPECT_EQ(health.destroyDelay, 2.0f);
    const auto& crosshair = *guns.GetComponent<kits::weapons::Crosshair>();
    EXPECT_EQ(crosshair.range, 70.0f);
    EXPECT_EQ(crosshair.enemyTag, "Foe");
    EXPECT_EQ(crosshair.size, 20);
    // The four numbers of a colour are read in order, the last being the 0.5 that differs from the
    // rest.
    EXPECT_EQ(crosshair.whiteColor, engine::Vec4(1.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_EQ(crosshair.redColor, engine::Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    const auto& dead = *guns.GetComponent<kits::weapons::PlayerDead>();
    EXPECT_EQ(dead.gameOverComponent, "Score");
    EXPECT_EQ(dead.gameOverOperation, "End");

    const auto& shooter = *engine.Find("Gun Controller")->GetComponent<kits::weapons::ShooterAI>();
    EXPECT_EQ(shooter.target.Get(), &guns);
    EXPECT_EQ(shooter.targetTag, "Hero");
    EXPECT_EQ(shooter.aimHeight, 0.8f);
    EXPECT_EQ(shooter.turnSpeed, 60.0f);
    EXPECT_EQ(shooter.range, 45.0f);
    EXPECT_EQ(shooter.aimTolerance, 3.0f);
    // This is not a field of the scene: the controller takes the Gun that sits on its own object.
    EXPECT_NE(shooter.gun(), nullptr);
}

TEST_F(WeaponsAuthoringTest, AGunControllerWithoutAGunIsReported) {
    Build(R"({"objects": [{"name": "Gun Controller", "components": [{"type": "ShooterAI"}]}]})",
          "Level.json");
    // The data itself is valid, so building reports nothing. The absent gun shows up only in the
    // log, once the engine has stepped.
    EXPECT_TRUE(problems.empty());
    engine.Step(0.02);
    // Comparing the whole list also proves that this is the only error logged.
    EXPECT_EQ(log.Texts(services::LogLevel::Error),
              std::vector<std::string>{
                  "ShooterAI on 'Gun Controller': needs a Gun on its object; it fires nothing"});
}

}  // namespace
