// The crosshair's two looks and when it shows, and the hero's death reported to the game as a
// game over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WeaponRig.h"
#include "platform/input/Cursor.h"
#include "platform/kits/weapons/Crosshair.h"
#include "platform/kits/weapons/MouseLock.h"
#include "platform/kits/weapons/PlayerDead.h"
#include "platform/render/Camera.h"
#include "platform/ui/GUI.h"
#include "platform/ui/GuiPass.h"

namespace weaponstest {
namespace {

using engine::Vec3;

// The tests drive the shared rig's hero through whole frames and read the outcome from the
// components, the drawn GUI lines and the log. Hero() has to come first, since it sets up the
// guns, armour and player the tests go on to use. For the crosshair the camera is turned to one
// thing after another; for the death, damage to the armour runs through PlayerDead to the scene's
// GameManager, and the controls and mouse are let go.
TEST_F(WeaponRig, TheCrosshairIsRedOverALivingEnemyOnlyAndWhiteOtherwise) {
    Hero();
    auto& crosshair = guns->AddComponent<kits::weapons::Crosshair>();
    crosshair.range = 50.0f;
    auto& wolf = Enemy("Wolf", {0.0f, 0.0f, 10.0f}, 10);
    engine::GameObject& camera = render::Camera::main(engine)->gameObject();
    // A limb under the enemy, a wall, an enemy too far, then the sky.
    engine::GameObject& limb = Box("Tail", {6.0f, 1.0f, 10.0f}, Vec3(1.0f)).gameObject();
    // The limb has to count as the enemy through its parent. Passing true keeps its place in the
    // world, so the case that looks at (6, 1, 10) still finds it.
    limb.transform().SetParent(&wolf.transform(), true);
    Box("Wall", {-6.0f, 1.0f, 10.0f}, {1.0f, 2.0f, 1.0f});
    Enemy("Far", {12.0f, 0.0f, 60.0f}, 10);
    const struct {
        const char* name;
        Vec3 lookAt;
        bool red;
    } cases[] = {
        {"the enemy", {0.0f, 1.0f, 10.0f}, true}, {"its limb", {6.0f, 1.0f, 10.0f}, true},
        {"a wall", {-6.0f, 1.0f, 10.0f}, false},  {"past the range", {12.0f, 1.0f, 60.0f}, false},
        {"the sky", {0.0f, 30.0f, 10.0f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 direction = glm::normalize(c.lookAt - camera.transform().position());
        camera.transform().SetRotation(glm::quatLookAtLH(direction, Vec3(0.0f, 1.0f, 0.0f)));
        Frames(2);
        EXPECT_EQ(crosshair.overEnemy(), c.red);
        EXPECT_EQ(crosshair.color(), c.red ? crosshair.redColor : crosshair.whiteColor);
    }
    // The loop ended on the sky, where the crosshair is white anyway. Turning back to the wolf
    // makes its death the only reason left for the result.
    camera.transform().SetRotation(glm::quatLookAtLH(
        glm::normalize(Vec3(0.0f, 1.0f, 10.0f) - camera.transform().position()), Vec3(0.0f, 1.0f, 0.0f)));
    wolf.ApplyDamage(10, nullptr);
    Frames(2);
    EXPECT_FALSE(crosshair.overEnemy()) << "a dead enemy is no target";
}

// The GUI pass draws over every canvas: with the clock stopped under a pause or result dialog,
// the mark would sit on top of the dialog.
TEST_F(WeaponRig, TheCrosshairIsDrawnOnlyWhileTheClockRuns) {
    Hero();
    guns->AddComponent<kits::weapons::Crosshair>();
    const auto drawn = [this](double timeScale) {
        engine.clock().timeScale = timeScale;
        // Begun anew before the frame, so that the lines examined are those of this frame and not
        // of an earlier call.
        gui::GuiPass::Current().Begin();
        Frames(1);
        const auto lines = gui::GuiPass::Current().Describe();
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.starts_with("label '+'"); });
    };
    EXPECT_TRUE(drawn(1.0));
    EXPECT_FALSE(drawn(0.0));
    // Half speed still draws the mark: what hides it is a stopped clock, not a slowed one.
    EXPECT_TRUE(drawn(0.5));
    engine.clock().timeScale = 1.0;
}

TEST_F(WeaponRig, TheHerosDeathEndsTheGameOnceAndLetsGoOfTheControlsAndMouse) {
    Hero();
    auto& manager = engine.CreateGameObject("Game").AddComponent<GameManager>();
    guns->AddComponent<kits::weapons::PlayerDead>();
    player->lockMouse = true;
    Frames(1);
    EXPECT_TRUE(kits::weapons::MouseLock::locked());
    EXPECT_FALSE(input::Cursor::visible());
    // Of 20 points the first hit of 15 leaves 5, so there is no game over yet. The second kills,
    // and the third lands on a hero already dead.
    armour->hitPoints = 20;
    auto& wolf = Enemy("Wolf", {0.0f, 0.0f, 5.0f}, 10);
    armour->ApplyDamage(15, &wolf.gameObject());
    EXPECT_EQ(manager.gameOvers, 0);
    armour->ApplyDamage(15, &wolf.gameObject());
    armour->ApplyDamage(15, &wolf.gameObject());
    EXPECT_EQ(manager.gameOvers, 1);
    EXPECT_FALSE(player->active);
    EXPECT_FALSE(kits::weapons::MouseLock::locked());
    EXPECT_TRUE(input::Cursor::visible());
    // Sends the death message directly, past the armour, so PlayerDead itself has to remember that
    // it has already reported.
    guns->SendMessage("OnDead", engine::Ref<engine::GameObject>(&wolf.gameObject()));
    EXPECT_EQ(manager.gameOvers, 1) << "reported once";
    EXPECT_TRUE(logSink.Texts(services::LogLevel::Error).empty());
}

TEST_F(WeaponRig, ADeathWithoutAGameManagerInTheSceneIsReported) {
    Hero();
    guns->AddComponent<kits::weapons::PlayerDead>();
    Frames(1);
    armour->ApplyDamage(1000, nullptr);
    EXPECT_EQ(
        logSink.Texts(services::LogLevel::Error),
        std::vector<std::string>{
            "PlayerDead on 'Hero/Guns': no GameManager.GameOver() in the scene to report the game over to"});
    // The controls are let go even when there is nobody to report the death to.
    EXPECT_FALSE(player->active);
}

}  // namespace
}  // namespace weaponstest
