#pragma once
// The level's controller, on the level scene's "Scripts" object beside the enemy counter. It sets
// the level up (the hero's skin, the crosshair, the clock, the enemy count on show), ends it in a
// win or a loss (the touch controls go at once, the result panel opens three seconds of game time
// later with its interstitial, event and, for a win, the reward and the next level), pauses and
// resumes it, leaves it, and rotates the in-game promotional icon.
//
// It also owns what the game carries from one scene to the next within one run of the app: the
// level's exit path, which the menu reads as it opens, and whether the aiming crosshair may be
// drawn. Lost when the app ends; saved progress lives in the key-value store instead.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "sdk/ads/AdsModel.h"
#include "sdk/analytics/MarloAnalyticsEvent.h"

class GameStat : public engine::Component {
    POUNCE_COMPONENT(GameStat)

  public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    static constexpr int32_t kCoinsPerEnemy = 250;
    static constexpr double kResultSeconds = 3.0;  // from the last enemy or the death to the panel
    static constexpr double kIconSeconds = 3.0;    // each promotional icon shows
    static constexpr double kIconAwaySeconds = 10.0;

    // No text until a level first starts; then "" while one runs, "Next" or "Home" as it is left.
    static inline std::optional<std::string> DummyString;
    // 0: the crosshair may be drawn; 1: it is hidden.
    static inline int32_t crosshair = 0;

    ObjectRef FailPanel, CompletePanel, PausePanel;
    // The touch controls, which go as soon as the level is decided.
    ObjectRef MoveJoyStick, FireButton, RunButton, LockTrackpad;
    ObjectRef FadeImage;
    // The skin materials by skin index, and the parts of the hero's model that wear them.
    std::vector<std::shared_ptr<render::Material>> Mats;
    std::vector<ObjectRef> GorillaMat;
    engine::Ref<ui::Text> Score;   // the coins earned, on the completion panel
    engine::Ref<ui::Text> Killed;  // the level's enemy count

    // The promotional icon: its pictures (the button's art), the link of each, the button and its
    // close control, and the link of the one on show.
    std::vector<std::shared_ptr<const ui::Sprite>> Icons;
    std::vector<std::string> URLs;
    engine::Ref<ui::Image> IconButtonImage;
    ObjectRef CrossImage;
    std::string URLToOpen;

    void Start() override;
    void Update() override;

    // The level decided: the controls go now, the result follows.
    void CompleteFun();
    void CompleteFun1();
    void FailFun();
    void FailFun1();

    void Pause();
    void Resume();
    void Restart();
    void Next();
    void Home();
    void RateUs();

    void ChangeIcon();
    void ChangeIcon1();
    void ChangeIcon2();
    void CrossIcon();
    void OnAgain();
    void OpenURLOfIcon();

    int32_t iconNum() const { return iconNum_; }

  private:
    void HideControls();
    // What both result panels do as they open: the crosshair goes, the ad, the event, the
    // promotion icon goes, and the clock stops.
    void ShowResult(PlaceholderName placement, MarloAnalyticsEvent event);
    void SetIconShown(bool shown);

    int32_t iconNum_ = 0;   // the icon on show, 0 to 2
    bool decided_ = false;  // a result panel has opened
};
