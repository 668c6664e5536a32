// The heads-up display and the kill score in a small level: the hero with its guns, hit points and
// input switch, the score manager and the display, read through what the headless GUI pass
// recorded, with a menu scene and the level itself to load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/play/GameManager.h"
#include "game/play/GameUI.h"
#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/kits/weapons/DamageManager.h"
#include "platform/kits/weapons/Gun.h"
#include "platform/kits/weapons/MouseLock.h"
#include "platform/kits/weapons/PlayerController.h"
#include "platform/kits/weapons/PlayerDead.h"
#include "platform/kits/weapons/WeaponController.h"
#include "platform/services/Services.h"
#include "platform/ui/GUI.h"
#include "platform/ui/GuiPass.h"
#include "support/allocations/AllocationCount.h"

namespace {

using testing::Contains;
using testing::HasSubstr;

constexpr double kFrame = 1.0 / 60.0;

// Each test starts in the level, one frame in: the constructor loads scene 2 and steps once. A
// test then changes component fields or presses keys, runs a frame, and compares what the GUI pass
// recorded. The hero, gun, scores and hud pointers are raw and belong to the level built last, so
// they must not be used once a scene change has replaced it.
class HudTest : public testing::Test {
  protected:
    // The input has to be in place before the first frame, and the build list before LoadScene. A
    // scene's place in the list is its build index: 0 Splash, 1 Menu, 2 Level. The first two build
    // nothing, which is enough for tests that only ask which scene is active.
    HudTest() {
        input::Input::Use(&inputState);
        guiPass = gui::GuiPass::Attach(engine);
        engine.SetBuildList({{"Splash", [](engine::Engine&) {}},
                             {"Menu", [](engine::Engine&) {}},
                             {"Level", [this](engine::Engine& e) { BuildLevel(e); }}});
        engine.LoadScene(2);
        Frame();
    }
    // The body runs before the members are destroyed, so the global input pointer is cleared while
    // inputState still exists. The mouse lock is static as well and would otherwise carry over
    // into the next test.
    ~HudTest() override {
        engine.RemoveFrameSystem(guiPass);
        input::Input::Use(nullptr);
        kits::weapons::MouseLock::SetLocked(false);
    }

    // Runs on every load of scene 2, restarts included, and points the fixture's members at the
    // new objects. The 80 hit points set here are what the display shows as 'ARMOR 80'.
    void BuildLevel(engine::Engine& e) {
        hero = &e.CreateGameObject("Hero");
        hero->AddComponent<kits::weapons::DamageManager>().hitPoints = 80;
        auto& weapons = hero->AddComponent<kits::weapons::WeaponController>();
        hero->AddComponent<kits::weapons::PlayerController>();
        hero->AddComponent<kits::weapons::PlayerDead>();
        // The gun's own reload is switched off, so the test sets what the display reads.
        engine::GameObject& rifle = e.CreateGameObject("Rifle", &hero->transform());
        gun = &rifle.AddComponent<kits::weapons::Gun>();
        gun->SetEnabled(false);
        // The hero's only gun, so the ammunition label and the icon follow the fields the tests
        // set on it.
        weapons.weapons = {gun};
        scores = &e.CreateGameObject("Scores").AddComponent<game::GameManager>();
        hud = &e.CreateGameObject("HUD").AddComponent<game::GameUI>();
    }

    // The order matters: input begins its frame, the controls are computed from it, and only then
    // does the engine step and read them. A key set before the call must survive BeginFrame,
    // because PressEscape relies on that.
    void Frame() {
        inputState.BeginFrame();
        input::Controls::Update(inputState);
        engine.Step(kFrame);
    }
    // The key is released only after the frame has run, so that exactly one step sees it down and
    // a later call counts as a fresh press.
    void PressEscape() {
        inputState.SetKey(input::Key::Escape, true);
        Frame();
        inputState.SetKey(input::Key::Escape, false);
    }
    // A GUI button pressed between frames, as a click lands; true when the last pass drew it.
    bool PressButton(const std::string& text) {
        // The result is taken before Frame, which replaces the recorded pass. A screen must
        // therefore have been drawn by an earlier frame before its buttons can be pressed.
        const bool drawn = gui::GuiPass::Current().Press(text);
        Frame();
        return drawn;
    }
    std::vector<std::string> Drawn() const { return gui::GuiPass::Current().Describe(); }
    std::string Player() const {
        return engine.FindObjectOfType<kits::weapons::PlayerController>()->active ? "active" : "inactive";
    }

    // Declared before the engine and so destroyed after it; the input outlives whatever the engine
    // still holds.
    input::InputState inputState;
    engine::Engine engine;
    // The handle that RemoveFrameSystem needs to detach the pass.
    int guiPass = 0;
    engine::GameObject* hero = nullptr;
    kits::weapons::Gun* gun = nullptr;
    game::GameManager* scores = nullptr;
    game::GameUI* hud = nullptr;
};

TEST_F(HudTest, PlayingShowsKillsScoreArmourAndTheHelpLine) {
    // Each call counts one kill as well as its points, so two calls of 250 give 'Kills 2' and
    // 'Score 500'.
    scores->AddScore(250);
    scores->AddScore(250);
    gun->ammo = 17;
    Frame();
    EXPECT_THAT(Drawn(),
                testing::ElementsAre(
                    "label 'Kills 2' at 20 20 200 50, depth 0", "label 'Score 500' at 20 60 200 50, depth 0",
                    "label 'ARMOR 80' at 1060 20 200 50, depth 0", "label '17' at 1050 600 200 30, depth 0",
                    "label 'R Mouse : Switch Guns C : Change Camera' at 20 670 250 30, depth 0"));
    // The calls are in the same order as the lines above: 0 is the kills, 2 the armour, 3 the
    // ammunition and 4 the help line. The last check shows that the armour's right alignment does
    // not leak into the help line.
    const auto& calls = gui::GuiPass::Current().calls();
    EXPECT_EQ(calls[0].style.fontSize, 30);
    EXPECT_EQ(calls[2].style.alignment, ui::TextAnchor::UpperRight);
    EXPECT_EQ(calls[3].style.fontSize, 16);
    EXPECT_EQ(calls[4].style.alignment, ui::TextAnchor::UpperLeft);
    EXPECT_EQ(Player(), "active");
}

// The labels change and the help line is longer than a short string holds, yet once the pass has
// held them a frame takes no new memory for them.
TEST_F(HudTest, APlayingFrameAllocatesNothingOnceWarm) {
    gun->ammo = 30;
    for (int warm = 0; warm < 3; ++warm)
        Frame();
    // Counting starts after the warm-up frames. Ten frames then take the ammunition from 30 to 20
    // and the hit points from 80 to 30, so the hero stays alive and the labels keep changing.
    const uint64_t before = support::AllocationsSoFar();
    for (int frame = 0; frame < 10; ++frame) {
        --gun->ammo;
        hero->GetComponent<kits::weapons::DamageManager>()->hitPoints -= 5;
        Frame();
    }
    // Compared before Drawn is called, since building its strings allocates.
    EXPECT_EQ(support::AllocationsSoFar() - before, 0u);
    EXPECT_THAT(Drawn(), Contains("label '20' at 1050 600 200 30, depth 0"));
    EXPECT_THAT(Drawn(),
                Contains("label 'R Mouse : Switch Guns C : Change Camera' at 20 670 250 30, depth 0"));
}

TEST_F(HudTest, TheGunsAmmunitionOrReload) {
    // The percentage is the part of the reload still to go: progress 0.6 shows 40%, and 0.999
    // leaves a tenth of a percent, shown as 0%. It appears only with an empty magazine and
    // progress above zero; otherwise the count is shown. Infinite ammunition hides both.
    const struct {
        int ammo;
        float reloadProgress;
        bool infinite;
        const char* shown;  // nullptr: nothing at the ammunition's place
    } cases[] = {
        {0, 0.6f, false, "Reloading 40%"},
        {0, 0.999f, false, "Reloading 0%"},
        {0, 1.0f, false, "Reloading 0%"},
        {5, 0.6f, false, "5"},
        {0, 0.0f, false, "0"},
        {0, 0.6f, true, nullptr},
        {12, 0.0f, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ammo << " " << c.reloadProgress << " " << c.infinite);
        gun->ammo = c.ammo;
        gun->reloadProgress = c.reloadProgress;
        gun->infiniteAmmo = c.infinite;
        Frame();
        // Looked up by position, because the count and the reload text share one rectangle.
        const auto at = [](const std::string& line) {
            return line.find("at 1050 600 200 30") != std::string::npos;
        };
        const auto lines = Drawn();
        const auto found = std::find_if(lines.begin(), lines.end(), at);
        if (c.shown == nullptr) {
            // The message is evaluated only when the check fails, which means a line was found, so
            // the end iterator is never dereferenced.
            EXPECT_EQ(found, lines.end()) << *found;
        } else {
            ASSERT_NE(found, lines.end());
            EXPECT_EQ(*found, std::string("label '") + c.shown + "' at 1050 600 200 30, depth 0");
        }
    }
}

TEST_F(HudTest, TheGunsIconIsDrawnWhenItHasOne) {
    Frame();
    const auto textures = [] {
        int count = 0;
        for (const auto& call : gui::GuiPass::Current().calls())
            count += call.kind == gui::GuiCall::Kind::Texture;
        return count;
    };
    EXPECT_EQ(textures(), 0);
    gun->icon = std::make_shared<ui::Texture2D>(8, 8);
    Frame();
    ASSERT_EQ(textures(), 1);
    const auto& calls = gui::GuiPass::Current().calls();
    const auto icon = std::find_if(calls.begin(), calls.end(), [](const gui::GuiCall& call) {
        return call.kind == gui::GuiCall::Kind::Texture;
    });
    // The rectangle is fixed at 80 by 80, whatever the texture's own size, here 8 by 8.
    EXPECT_EQ(icon->rect, (ui::Rect{1180, 620, 80, 80}));
    EXPECT_EQ(icon->texture, gun->icon);
}

// Paused, every pass stops the clock again and keeps the hero's input off, so nothing else can
// run the game clock until Resume.
TEST_F(HudTest, EscapePausesUntilResume) {
    PressEscape();
    EXPECT_EQ(hud->Mode, game::GameUI::kPaused);
    EXPECT_THAT(Drawn(), Contains(HasSubstr("label 'Kills 0'")))
        << "the pass that saw Escape still draws the HUD";
    // Each round undoes all three effects of the pause, and a single frame has to restore them.
    for (int pass = 0; pass < 3; ++pass) {
        engine.clock().timeScale = 1.0;
        engine.FindObjectOfType<kits::weapons::PlayerController>()->active = true;
        kits::weapons::MouseLock::SetLocked(true);
        Frame();
        EXPECT_EQ(engine.clock().timeScale, 0.0) << pass;
        EXPECT_EQ(Player(), "inactive");
        EXPECT_FALSE(kits::weapons::MouseLock::locked());
    }
    EXPECT_THAT(Drawn(), testing::ElementsAre("label 'Pause' at 0 370 1280 30, depth 0",
                                              "button 'Resume' at 490 410 300 40, depth 0",
                                              "button 'Main menu' at 490 460 300 40, depth 0"));
    PressEscape();
    EXPECT_EQ(hud->Mode, game::GameUI::kPaused) << "Escape does nothing while paused";
    ASSERT_TRUE(PressButton("Resume"));
    EXPECT_EQ(hud->Mode, game::GameUI::kPlaying);
    EXPECT_EQ(engine.clock().timeScale, 1.0);
    // The clock is back within the frame that takes the click; the hero's input is checked after
    // one more.
    Frame();
    EXPECT_EQ(Player(), "active");
}

TEST_F(HudTest, ThePausesMainMenuGoesToTheMenuSceneRunning) {
    PressEscape();
    // The pass that saw Escape still drew the HUD, so the pause buttons need another frame before
    // they can be pressed.
    Frame();
    ASSERT_TRUE(PressButton("Main menu"));
    Frame();
    EXPECT_EQ(engine.activeScene()->buildIndex(), 1);
    EXPECT_EQ(engine.clock().timeScale, 1.0);
}

// The hero's death reaches the score manager through the weapon kit, by the type's name.
TEST_F(HudTest, TheHerosDeathShowsGameOver) {
    // 500 is well over the hero's 80 hit points, so one hit kills.
    hero->GetComponent<kits::weapons::DamageManager>()->ApplyDamage(500, nullptr);
    Frame();
    EXPECT_EQ(hud->Mode, game::GameUI::kGameOver);
    // A value that is neither 0 nor 1 would reveal a pass that stopped the clock as well as one
    // that restarted it.
    engine.clock().timeScale = 0.25;
    Frame();
    EXPECT_EQ(engine.clock().timeScale, 0.25) << "game over leaves the clock alone";
    EXPECT_EQ(Player(), "inactive");
    EXPECT_THAT(Drawn(), testing::ElementsAre("label 'Game Over' at 0 370 1280 30, depth 0",
                                              "button 'Restart' at 490 410 300 40, depth 0",
                                              "button 'Main menu' at 490 460 300 40, depth 0"));
    PressEscape();
    EXPECT_EQ(hud->Mode, game::GameUI::kGameOver) << "Escape does nothing after the game is over";
}

TEST_F(HudTest, GameOverButtons) {
    const struct {
        const char* button;
        int scene;
    } cases[] = {{"Restart", 2}, {"Main menu", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Each round loads the level afresh, since the one before may have ended in the menu. The
        // components are looked up through the engine for the same reason.
        engine.LoadScene(2);
        Frame();
        engine.FindObjectOfType<game::GameManager>()->GameOver();
        Frame();
        // A score above zero before the click makes the later check for 0 meaningful.
        engine.FindObjectOfType<game::GameManager>()->AddScore(250);
        ASSERT_TRUE(PressButton(c.button));
        Frame();
        EXPECT_EQ(engine.activeScene()->buildIndex(), c.scene);
        // The menu scene is built empty, so there is no display or score manager to look up there.
        if (c.scene == 2) {
            EXPECT_EQ(engine.FindObjectOfType<game::GameUI>()->Mode, game::GameUI::kPlaying);
            EXPECT_EQ(engine.FindObjectOfType<game::GameManager>()->Score, 0) << "the score counts per load";
        }
    }
}

TEST_F(HudTest, WithoutAHeroNothingIsDrawnUntilOneComes) {
    // The hero pointer must not be used after this.
    engine.Destroy(*hero);
    Frame();
    Frame();
    EXPECT_THAT(Drawn(), testing::IsEmpty());
    engine::GameObject& another = engine.CreateGameObject("Hero2");
    // This hero has no DamageManager and no guns; the display must cope and show its armour as 0.
    another.AddComponent<kits::weapons::WeaponController>();
    another.AddComponent<kits::weapons::PlayerController>();
    Frame();
    Frame();
    Frame();
    EXPECT_THAT(Drawn(), Contains("label 'ARMOR 0' at 1060 20 200 50, depth 0"));
}

TEST_F(HudTest, OtherModesDrawNothing) {
    // A mode without a screen of its own leaves the pass empty, with not even the help line drawn.
    hud->Mode = 3;
    Frame();
    EXPECT_THAT(Drawn(), testing::IsEmpty());
}

}  // namespace
