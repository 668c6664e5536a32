/*
 * Draws the playing display, the pause screen or the game-over screen on each OnGUI call, as Mode
 * says, laid out for a 1280 by 720 screen. Start looks up the score and the player, and
 * DrawPlaying repeats the player search while there is none. Escape and Resume move between
 * playing and pause, while GameManager sets the game-over state from outside. Each screen sets the
 * player's active flag itself. Pausing also stops the game clock, so every way out of it must
 * start the clock again.
 */
#include "game/play/GameUI.h"

#include <cmath>
#include <string>

#include "game/play/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/kits/weapons/DamageManager.h"
#include "platform/kits/weapons/Gun.h"
#include "platform/kits/weapons/MouseLock.h"
#include "platform/ui/GUI.h"
#include "platform/ui/PictureSet.h"

namespace game {

namespace {

// The GUI's reference screen.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Works on a copy of the skin's label, so the changes do not reach other labels.
gui::GUIStyle LabelStyle(ui::TextAnchor alignment, int fontSize) {
    gui::GUIStyle style = gui::GUI::skin.label;
    style.alignment = alignment;
    style.fontSize = fontSize;
    return style;
}

ui::Rect MakeRect(int x, int y, int width, int height) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
            static_cast<float>(height)};
}

}  // namespace

const engine::ComponentType& GameUI::StaticType() {
    static const auto type = engine::TypeBuilder<GameUI>("GameUI")
                                 .Field("Logo", &GameUI::Logo)
                                 .Field("Mode", &GameUI::Mode)
                                 .Build();
    return type;
}

void GameUI::Start() {
    game_ = gameObject().engine().FindObjectOfType<GameManager>();
    FindPlayer();
}

void GameUI::FindPlayer() {
    play_ = gameObject().engine().FindObjectOfType<kits::weapons::PlayerController>();
    // The weapon is taken from the player's own object, so both references are renewed together.
    weapon_ = play_ ? play_->gameObject().GetComponent<kits::weapons::WeaponController>() : nullptr;
}

void GameUI::SetPlayerActive(bool active) const {
    if (play_) play_->active = active;
}

void GameUI::OnGUI() {
    // The skin goes in before any drawing, because LabelStyle starts from it.
    if (skin) gui::GUI::skin = *skin;
    switch (Mode) {
        case kPlaying:
            DrawPlaying();
            break;
        case kGameOver:
            DrawGameOver();
            break;
        case kPaused:
            DrawPaused();
            break;
        default:
            break;
    }
}

void GameUI::DrawPlaying() {
    // The rest of this method still runs after the change; the pause screen and the stopped clock
    // follow on the next OnGUI call.
    if (input::Controls::Escape()) Mode = kPaused;
    if (!play_) {
        // Nothing is drawn on this call; a player found now shows from the next one.
        FindPlayer();
        return;
    }
    SetPlayerActive(true);

    gui::GUIStyle style = LabelStyle(ui::TextAnchor::UpperLeft, 30);
    const int32_t kills = game_ ? game_->Killed : 0;
    const int32_t score = game_ ? game_->Score : 0;
    gui::GUI::Label(MakeRect(20, 20, 200, 50), "Kills " + std::to_string(kills), style);
    gui::GUI::Label(MakeRect(20, 60, 200, 50), "Score " + std::to_string(score), style);

    style.alignment = ui::TextAnchor::UpperRight;
    const auto* health = play_->gameObject().GetComponent<kits::weapons::DamageManager>();
    gui::GUI::Label(MakeRect(kWidth - 220, 20, 200, 50),
                    "ARMOR " + std::to_string(health ? health->hitPoints : 0), style);

    style.fontSize = 16;
    const kits::weapons::Gun* gun = nullptr;
    // Both bounds are checked before indexing, so -1 or an index equal to the list's size leaves
    // gun null and the weapon block is skipped.
    if (weapon_ && weapon_->currentWeapon >= 0 &&
        static_cast<std::size_t>(weapon_->currentWeapon) < weapon_->weapons.size())
        gun = weapon_->weapons[weapon_->currentWeapon].Get();
    if (gun != nullptr) {
        if (gun->icon) gui::GUI::DrawTexture(MakeRect(kWidth - 100, kHeight - 100, 80, 80), gun->icon);
        if (!gun->infiniteAmmo) {
            const ui::Rect ammoRect = MakeRect(kWidth - 230, kHeight - 120, 200, 30);
            // The percentage appears only when the gun is empty and a reload is under way;
            // otherwise the count is shown, even if it is 0.
            if (gun->ammo > 0 || gun->reloadProgress <= 0.0f) {
                gui::GUI::Label(ammoRect, std::to_string(gun->ammo), style);
            } else {
                // In whole tenths first: a float progress of 0.6 leaves 39.99998 done, which is 40.
                const long tenths = std::lround((1.0f - gun->reloadProgress) * 1000.0f);
                // Integer division rounds down, so a progress of 0.004 gives 996 tenths and shows
                // 99%, not 100%.
                const long percent = tenths / 10;
                gui::GUI::Label(ammoRect, "Reloading " + std::to_string(percent) + "%", style);
            }
        }
    }

    style.alignment = ui::TextAnchor::UpperLeft;
    gui::GUI::Label(MakeRect(20, kHeight - 50, 250, 30), "R Mouse : Switch Guns C : Change Camera", style);
}

void GameUI::DrawLogo() const {
    if (!Logo) return;
    const int width = static_cast<int>(Logo->rect().width);
    const int height = static_cast<int>(Logo->rect().height);
    // Centred across the screen with its top fixed at 210: a logo 400 wide starts at x = 440.
    gui::GUI::DrawTexture(MakeRect(kWidth / 2 - width / 2, kHeight / 2 - 150, width, height),
                          Logo->texture());
}

void GameUI::DrawPaused() {
    SetPlayerActive(false);
    kits::weapons::MouseLock::SetLocked(false);
    engine::GameClock& clock = gameObject().engine().clock();
    // Set on every paused call, and before the buttons, so that the 1.0 they write is not
    // overwritten.
    clock.timeScale = 0.0;

    gui::GUI::Label(MakeRect(0, kHeight / 2 + 10, kWidth, 30), "Pause",
                    LabelStyle(ui::TextAnchor::MiddleCenter, gui::GUI::skin.label.fontSize));
    DrawLogo();
    if (gui::GUI::Button(MakeRect(kWidth / 2 - 150, kHeight / 2 + 50, 300, 40), "Resume")) {
        Mode = kPlaying;
        clock.timeScale = 1.0;
    }
    if (gui::GUI::Button(MakeRect(kWidth / 2 - 150, kHeight / 2 + 100, 300, 40), "Main menu")) {
        // The clock belongs to the engine rather than the scene, so it is started again before the
        // menu loads.
        clock.timeScale = 1.0;
        Mode = kPlaying;
        gameObject().engine().LoadScene(kMenuScene);
    }
}

// Unlike the pause, this screen leaves the clock alone, so its buttons have no timeScale to
// restore.
void GameUI::DrawGameOver() {
    SetPlayerActive(false);
    kits::weapons::MouseLock::SetLocked(false);

    gui::GUI::Label(MakeRect(0, kHeight / 2 + 10, kWidth, 30), "Game Over",
                    LabelStyle(ui::TextAnchor::MiddleCenter, gui::GUI::skin.label.fontSize));
    DrawLogo();
    engine::Engine& engine = gameObject().engine();
    if (gui::GUI::Button(MakeRect(kWidth / 2 - 150, kHeight / 2 + 50, 300, 40), "Restart")) {
        // Restarting means loading the active scene again by its name; with no active scene the
        // button does nothing.
        if (engine::Scene* scene = engine.activeScene()) engine.LoadScene(scene->name());
    }
    if (gui::GUI::Button(MakeRect(kWidth / 2 - 150, kHeight / 2 + 100, 300, 40), "Main menu"))
        engine.LoadScene(kMenuScene);
}

}  // namespace game
