#pragma once
// The menu scene's controller. It owns the screens (scene objects shown and hidden), moves between
// them when the scene's buttons call its operations, and at each step asks the ads manager for an
// interstitial, reports an analytics event and tells the promotion icon where to sit. It also
// runs the skin screen (paging, ownership, the coin video), the level screen (locks, the unlock
// video, the start of a level), the settings sliders, the links and the quit dialog.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/media/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class MenuScript : public engine::Component {
    POUNCE_COMPONENT(MenuScript)

  public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // Skins above 0 unlock for good once the balance is above their threshold; the balance is
    // compared, never spent.
    static constexpr int32_t kUnlockThresholds[] = {0, 3000, 8000, 15000};
    static constexpr int32_t kCoinsPerVideo = 100;
    static constexpr double kRevealSeconds = 0.5;   // the skin screen's model appears after
    static constexpr double kLoadingSeconds = 1.0;  // the loading screen shows before the level
    static constexpr double kNoticeSeconds = 2.5;   // a reward notice stays up
    static constexpr double kIconSeconds = 3.0;     // each promotional icon shows

    // Screens and the backdrops shown and hidden with them.
    ObjectRef MainMenuScreen, MenuFade;
    ObjectRef GorillaSelectionScreen, GorillaSelectionFade;
    ObjectRef LevelSelectionScreen, LevelSelectionFade;
    ObjectRef SettingsScreen, SettingsFade;
    ObjectRef QuitScreen, LoadingScreen, ObjectiveScreen;
    // Carries the canvas of the panels, put behind the 3D model while a screen that shows it is up.
    ObjectRef CanvasOfPanel;

    // The skin screen: the model, its skinned parts and one material per skin, the three stat
    // bars, the arrows and buttons, and the purchase pop-ups.
    ObjectRef GorillaObject;
    std::vector<ObjectRef> GorillaMat;
    std::vector<std::shared_ptr<render::Material>> Mats;
    int32_t GorillaNum = 0;
    std::vector<float> PowerValues, StaminaValues, HealthValues;
    engine::Ref<ui::Image> PowerImage, StaminaImage, HealthImage;
    ObjectRef LeftButton, RightButton, BuyButton, PlayButton, GorillaLockButton;
    ObjectRef AreYouSurePanel, SorryPanel;
    engine::Ref<ui::Text> BuyText;
    std::vector<int32_t> PricesOfGorilla;  // as the confirmation writes them

    // The level screen: the lock overlay of each level button, by level index.
    std::vector<ObjectRef> LockedLevels;
    std::vector<ObjectRef> LevelsButtons;

    engine::Ref<ui::Text> ScoreText;
    ObjectRef RewardCoin, RewardLevel;

    engine::Ref<ui::Slider> MusicSlider, SoundSlider, QualitySlider;
    engine::Ref<media::AudioSource> MusicOfUI;

    // The promotional icon: the link of each icon, and the link of the one on show.
    std::vector<std::string> URLs;
    engine::Ref<ui::Image> IconButtonImage;
    std::string URLToOpen;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The screens.
    void GoToGorillaSelection();
    void GoBackMainMenu();
    void GoToLevelSelection();
    void GoBackGorillaSelection();
    void GoToSettings();
    void GoBackFromSettings();
    void Quit();
    void QuitYes();
    void QuitNo();

    // Links.
    void RateUs();
    void MoreGames();
    void PrivacyPolicy();
    void OpenURLOfIcon();
    void ChangeIcon();
    void ChangeIcon1();
    void ChangeIcon2();

    // The skin screen.
    void Right();
    void Left();
    void BuyButtonWork();
    void NoThanksWork();
    void GetItNowWork();
    void SorryCancel();
    void SorryWatchVideo();
    void SetGorillaActive();

    // The level screen.
    void SetLevelNumber(int num);
    void GoToGamePlay();
    void UnlockLevel();
    void OnLoading();
    void LevelUnlocking();

    // Hides both reward notices.
    void AwardFalse();

  private:
    void ApplySkin(int skin);
    void UpdateSkinButtons();
    void UpdateCanvasMode();
    void ScheduleReveal();
    void OpenLink(const char* setting);

    int32_t iconNum_ = 0;  // the icon on show, 0 to 2
    // Whether a pending reveal of the model is still wanted: leaving the skin screen for the main
    // one takes it back, so the model does not appear over the main screen.
    bool revealWanted_ = false;
};
