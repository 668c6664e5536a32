// The hero's guns under the player's input: fire rate, an empty magazine, reloads, switching, and
// what a shot does to what it meets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WeaponRig.h"
#include "platform/input/Key.h"
#include "platform/input/TouchButton.h"
#include "platform/kits/weapons/Bullet.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioClipCache.h"
#include "platform/media/AudioSet.h"
#include "platform/media/AudioSource.h"
#include "platform/media/TrackingMixer.h"
#include "platform/ui/RectTransform.h"

namespace weaponstest {
namespace {

using engine::Vec3;

// The button stays down across frames until it is set up again, so a test that wants a single shot
// holds it for one frame and then releases it.
void HoldFire(input::InputState& state, bool held) {
    state.SetMouseButton(input::kLeftButton, held);
}

// The first stretch stops short of the fifth shot, which is due at 0.4 s. The next five frames
// reach it (21 frames, the last at 0.40 s), so the reload has only just begun when its progress is
// checked. Two waits of 25 frames then cover the 1 s reload, and with fire still held one of the
// five new rounds is gone two frames later.
TEST_F(WeaponRig, FiresAtItsRateUntilTheMagazineIsEmptyThenReloadsOnItsOwn) {
    Hero();
    rifle->clipSize = rifle->ammo = 5;
    rifle->fireRate = 10.0f;
    rifle->reloadTime = 1.0f;
    Frames(1);
    HoldFire(inputState, true);
    Frames(16);  // 0.32 s: shots at 0, 0.1, 0.2 and 0.3 s
    EXPECT_EQ(rifle->ammo, 1);
    EXPECT_EQ(LiveBullets(), 4);
    EXPECT_FALSE(rifle->reloading());
    Frames(5);
    EXPECT_EQ(rifle->ammo, 0);
    EXPECT_TRUE(rifle->reloading()) << "the last round starts the reload";
    EXPECT_GT(rifle->reloadProgress, 0.9f);
    Seconds(0.5);
    EXPECT_NEAR(rifle->reloadProgress, 0.5f, 0.05f) << "runs from 1 down to 0";
    EXPECT_EQ(rifle->ammo, 0) << "nothing fires while reloading";
    Seconds(0.5);
    EXPECT_FALSE(rifle->reloading());
    EXPECT_EQ(rifle->reloadProgress, 0.0f);
    Frames(2);
    EXPECT_EQ(rifle->ammo, 4) << "full again, and firing on";
}

// The gun's own sound goes off with every shot that leaves, and with nothing else.
TEST_F(WeaponRig, EachShotPlaysTheSoundOnTheGunsObject) {
    media::TrackingMixer mixer;
    media::AudioClipCache clips{"/nonexistent"};
    media::AudioSet audioSet{&mixer, &clips};
    // The audio set is in force only for this scope, while the engine belongs to the fixture and
    // outlives it. That is why the sources are destroyed by hand at the end.
    const media::ScopedAudio scopedAudio(audioSet);
    Hero();
    const auto bang = std::make_shared<const media::AudioClip>("bang", 8000, 1, std::vector<int16_t>(80));
    // The pistol gets the same clip, so a sound from the holstered gun would raise the count too.
    for (kits::weapons::Gun* gun : {rifle, pistol})
        gun->gameObject().AddComponent<media::AudioSource>().clip = bang;
    rifle->clipSize = rifle->ammo = 3;
    rifle->fireRate = 10.0f;
    Frames(1);
    HoldFire(inputState, true);
    // The shots leave at 0, 0.1 and 0.2 s. The rifle's default reload time has to last beyond the
    // remaining 0.8 s, or a refilled magazine would fire a fourth shot.
    Seconds(1.0);  // three shots, then the reload of the empty magazine
    HoldFire(inputState, false);
    std::size_t shots = 0;
    for (const auto& voice : mixer.voices())
        shots += voice.clip == bang ? 1u : 0u;
    EXPECT_EQ(shots, 3u) << "one a shot; the reload and the holstered pistol are silent";
    // The sources stop their sounds as they go, which needs the mixer of this test.
    for (kits::weapons::Gun* gun : {rifle, pistol})
        engine.Destroy(*gun->gameObject().GetComponent<media::AudioSource>());
    // This step runs while the local mixer is still alive.
    Frames(1);
}

// Each case sets its own ammunition, so none depends on the one before. The two seconds must
// outlast the rifle's default reload time: the first case expects 7 rounds to have become 10 by
// then, while the other two must still hold what they started with.
TEST_F(WeaponRig, ReloadIsForAPartlyEmptyMagazineOnly) {
    Hero();
    rifle->clipSize = rifle->ammo = 10;
    Frames(1);
    const struct {
        const char* name;
        int ammo;
        bool infinite;
        bool reloads;
    } cases[] = {
        {"part empty", 7, false, true},
        {"full", 10, false, false},
        {"infinite", 3, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rifle->ammo = c.ammo;
        rifle->infiniteAmmo = c.infinite;
        inputState.SetKey(input::Key::R, true);
        Frames(1);
        inputState.SetKey(input::Key::R, false);
        EXPECT_EQ(rifle->reloading(), c.reloads);
        Seconds(2.0);
        EXPECT_EQ(rifle->ammo, c.reloads ? 10 : c.ammo);
    }
}

// A magazine of 3 would be empty after three shots. At 20 shots a second about 20 leave in the
// second, and the bound of 19 allows for shots falling on whole 0.02 s steps. The count also
// relies on the bullets meeting nothing and living at least that long.
TEST_F(WeaponRig, InfiniteAmmunitionNeverRunsOut) {
    Hero();
    rifle->clipSize = rifle->ammo = 3;
    rifle->infiniteAmmo = true;
    rifle->fireRate = 20.0f;
    Frames(1);
    HoldFire(inputState, true);
    Seconds(1.0);
    EXPECT_EQ(rifle->ammo, 3);
    EXPECT_FALSE(rifle->reloading());
    EXPECT_GE(LiveBullets(), 19);
}

// With two guns the sequence 1, 0, 1 proves the wrap from the last back to the first. The button
// is released for a frame between presses, since a held button counts as one press. The round ends
// with the pistol in hand, so the shot takes its 12 rounds to 11 and leaves the rifle's alone.
TEST_F(WeaponRig, TheSwitchPressGoesRoundTheGunsAndOnlyTheOneInHandShowsAndFires) {
    Hero();
    Frames(1);
    EXPECT_TRUE(rifle->gameObject().activeSelf());
    EXPECT_FALSE(pistol->gameObject().activeSelf());
    const int rifleAmmo = rifle->ammo;
    for (int expected : {1, 0, 1}) {
        inputState.SetMouseButton(input::kRightButton, true);
        Frames(1);
        inputState.SetMouseButton(input::kRightButton, false);
        Frames(1);
        EXPECT_EQ(weapons->currentWeapon, expected);
        EXPECT_EQ(rifle->gameObject().activeSelf(), expected == 0);
        EXPECT_EQ(pistol->gameObject().activeSelf(), expected == 1);
    }
    HoldFire(inputState, true);
    Frames(1);
    HoldFire(inputState, false);
    EXPECT_EQ(pistol->ammo, 11);
    EXPECT_EQ(rifle->ammo, rifleAmmo);
}

// The flag belongs to the controller component; the guns' object itself stays active. Fire and
// switch are both held, so neither may get through.
TEST_F(WeaponRig, AnInactivePlayerControllerTakesNoInput) {
    Hero();
    Frames(1);
    player->active = false;
    HoldFire(inputState, true);
    inputState.SetMouseButton(input::kRightButton, true);
    Seconds(0.5);
    EXPECT_EQ(LiveBullets(), 0);
    EXPECT_EQ(weapons->currentWeapon, 0);
}

// Five hits of 10 take 45 hit points to -5, which is the lowest value allowed: a sixth counted hit
// would give -15. The half second after the release lets bullets still in flight arrive and finish
// lingering before they are counted. The killer is the "Guns" object, neither the hero nor the
// rifle.
TEST_F(WeaponRig, AKillSendsOneOnDeadWithTheShooterAndLaterHitsChangeNothing) {
    Hero();
    auto& enemy = Enemy("Wolf", {0.0f, 0.0f, 15.0f}, 45);
    rifle->spread = 0.0f;
    rifle->damage = 10;
    Frames(1);
    HoldFire(inputState, true);
    Seconds(1.5);
    HoldFire(inputState, false);
    Seconds(0.5);
    EXPECT_TRUE(enemy.isDead());
    EXPECT_LE(enemy.hitPoints, 0);
    EXPECT_GE(enemy.hitPoints, -5) << "bullets after the kill take nothing";
    EXPECT_EQ(deaths, std::vector<std::string>{"Wolf killed by Guns"});
    EXPECT_EQ(enemy.killer(), guns);
    EXPECT_EQ(LiveBullets(), 0) << "every bullet stopped on the wolf and went";
}

// The boar's box is 1 m deep around z = 10, so its near face is at 9.5. A bullet covers 1.6 m a
// step, so the 0.01 tolerance holds only if it is put at the point of contact and not left where
// its step would end. It lingers 0.06 s, three steps: still there at the first check, gone five
// frames later.
TEST_F(WeaponRig, ABulletHitsOnceWhereItMeetsAndLingersThereBrieflyBeforeItGoes) {
    Hero();
    auto& enemy = Enemy("Boar", {0.0f, 0.0f, 10.0f}, 100);
    pistol->spread = 0.0f;
    // Set before the first frame, so the pistol is the gun in hand from the start.
    weapons->currentWeapon = 1;
    Frames(1);
    HoldFire(inputState, true);
    Frames(1);
    HoldFire(inputState, false);
    Frames(7);  // 80 m/s: 10 m in under 0.14 s
    EXPECT_EQ(enemy.hitPoints, 75);
    // Exactly one live bullet makes the search by name below unambiguous.
    ASSERT_EQ(LiveBullets(), 1);
    engine::GameObject* bullet = nullptr;
    for (const auto& object : engine.activeScene()->objects()) {
        if (object->name() == "bullet_normal 1(Clone)") bullet = object.get();
    }
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(bullet->GetComponent<kits::weapons::Bullet>()->hit());
    EXPECT_NEAR(bullet->transform().position().z, 9.5f, 0.01f) << "on the boar's face";
    Frames(5);
    EXPECT_EQ(LiveBullets(), 0);
    EXPECT_EQ(enemy.hitPoints, 75);
}

// The plank fills only z = 4.975 to 5.025, so a bullet tested just at the ends of its 8 m steps,
// at 0 and 8 m say, would miss it. The fox stands behind it to show any bullet that got through.
TEST_F(WeaponRig, AFastBulletDoesNotSlipThroughAThinWall) {
    Hero();
    Box("Plank", {0.0f, 1.4f, 5.0f}, {4.0f, 4.0f, 0.05f});
    auto& enemy = Enemy("Fox", {0.0f, 0.0f, 12.0f}, 100);
    rifle->spread = 0.0f;
    rifle->bulletSpeed = 400.0f;  // 8 m a step
    Frames(1);
    HoldFire(inputState, true);
    Seconds(0.5);
    EXPECT_EQ(enemy.hitPoints, 100);
    EXPECT_TRUE(deaths.empty());
}

// The two checks fall at about 0.42 s and 0.62 s after the shot, either side of the 0.5 s life
// time.
TEST_F(WeaponRig, AMissGoesAfterItsLifeTime) {
    Hero();
    pistol->bulletLifeTime = 0.5f;
    weapons->currentWeapon = 1;
    Frames(1);
    HoldFire(inputState, true);
    Frames(1);
    HoldFire(inputState, false);
    Seconds(0.4);
    EXPECT_EQ(LiveBullets(), 1);
    Seconds(0.2);
    EXPECT_EQ(LiveBullets(), 0);
}

// Recovery takes 10 a second, or 0.2 a step, and the tolerance of 0.25 covers one step more or
// less. After a further 0.2 s plain subtraction would pass below zero, so the exact comparison
// shows that recoil stops at 0.
TEST_F(WeaponRig, EachShotKicksTheRecoilWhichSettles) {
    Hero();
    rifle->recoilKick = 2.0f;
    rifle->recoilRecovery = 10.0f;
    rifle->fireRate = 5.0f;
    Frames(1);
    HoldFire(inputState, true);
    Frames(1);
    HoldFire(inputState, false);
    EXPECT_NEAR(rifle->recoil, 2.0f, 0.25f);
    Seconds(0.1);
    EXPECT_NEAR(rifle->recoil, 1.0f, 0.25f);
    Seconds(0.2);
    EXPECT_EQ(rifle->recoil, 0.0f);
}

// Fire is held for 25 frames, so the gun has repeated chances to report the missing template, yet
// one line is expected.
TEST_F(WeaponRig, AGunWithoutATemplateSaysSoOnceAndFiresNothing) {
    Hero();
    rifle->bulletTemplate = nullptr;
    Frames(1);
    HoldFire(inputState, true);
    Seconds(0.5);
    EXPECT_EQ(logSink.Texts(services::LogLevel::Error),
              std::vector<std::string>{"Gun on 'Hero/Guns/Rifle': no bullet template to fire"});
    EXPECT_EQ(LiveBullets(), 0);
}

}  // namespace
}  // namespace weaponstest

namespace weaponstest {
namespace {

// On a phone the Fire, Switch and Reload buttons do what the mouse and R do.
TEST_F(WeaponRig, TheOnScreenButtonsFireSwitchAndReload) {
    Hero();
    const auto button = [this](const char* action, engine::Vec2 at) {
        engine::GameObject& object = engine.CreateGameObject(std::string(action) + "Button");
        auto& rect = object.AddComponent<ui::RectTransform>();
        rect.anchoredPosition = at;
        rect.sizeDelta = {100.0f, 100.0f};
        object.AddComponent<input::TouchButton>().action = action;
    };
    // The buttons are 100 wide and 200 apart, so they don't overlap, and the taps below use the
    // same coordinates as the anchored positions.
    button("Fire", {500.0f, -200.0f});
    button("Switch", {500.0f, 0.0f});
    button("Reload", {500.0f, 200.0f});
    rifle->fireRate = 10.0f;
    Frames(1);
    // The extra frame after lifting the finger lets the release be seen before the next tap.
    const auto tap = [this](int finger, engine::Vec2 at, int frames) {
        inputState.SetFinger(finger, at, true);
        Frames(frames);
        inputState.SetFinger(finger, at, false);
        Frames(1);
    };
    tap(1, {500.0f, -200.0f}, 11);  // held over 0.2 s: shots at 0, 0.1 and 0.2 s
    EXPECT_EQ(rifle->ammo, 27);
    // The reload has an effect only because the first tap left 27 of the default 30 rounds.
    tap(2, {500.0f, 200.0f}, 1);
    EXPECT_TRUE(rifle->reloading());
    tap(3, {500.0f, 0.0f}, 5);
    EXPECT_EQ(weapons->currentWeapon, 1) << "one switch for one press, however long held";
}

}  // namespace
}  // namespace weaponstest
