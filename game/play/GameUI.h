#pragma once
// The heads-up display, drawn in the immediate-mode GUI pass over the level: kills, score, armour,
// the gun in hand with its ammunition or reload, and a help line; and its own pause and game-over
// screens. It drives the weapon kit's player controller: input on while playing, off otherwise.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/kits/weapons/PlayerController.h"
#include "platform/kits/weapons/WeaponController.h"
#include "platform/ui/GUIStyle.h"
#include "platform/ui/Sprite.h"

namespace game {

class GameManager;

class GameUI final : public engine::Component {
    POUNCE_COMPONENT(GameUI)

  public:
    static constexpr int32_t kPlaying = 0;
    static constexpr int32_t kGameOver = 1;
    static constexpr int32_t kPaused = 2;
    // Where the menu buttons lead: the menu scene of the build.
    static constexpr int kMenuScene = 1;

    std::optional<gui::GUISkin> skin;  // applied to the pass when present
    std::shared_ptr<const ui::Sprite> Logo;
    int32_t Mode = kPlaying;

    void Start() override;
    void OnGUI() override;

  private:
    void FindPlayer();
    void DrawPlaying();
    void DrawPaused();
    void DrawGameOver();
    void DrawLogo() const;
    void SetPlayerActive(bool active) const;

    engine::Ref<GameManager> game_;
    engine::Ref<kits::weapons::PlayerController> play_;
    engine::Ref<kits::weapons::WeaponController> weapon_;
};

}  // namespace game
