/*
 * Drives the menu as a set of scene objects switched on and off: button operations change which
 * are active, and Update then brings the canvas mode, the arrows and the buy and play buttons into
 * line with that state each frame. GorillaNum is the skin being browsed and reaches SavedProgress
 * only on the way to the level selection, while coins, skin ownership and unlocked levels are read
 * back from there whenever needed. Delayed steps, such as the model's reveal, the level load and
 * the end of a reward notice, are queued by name through Invoke. Rewarded videos answer through
 * callbacks that save the reward first and touch the menu only if it still exists.
 */
#include "game/flow/MenuScript.h"

#include <limits>
#include <string_view>

#include "game/flow/GameStat.h"
#include "game/flow/SavedProgress.h"
#include "platform/engine/Engine.h"
#include "platform/media/AudioListener.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "sdk/ads/MarloAdsManager.h"
#include "sdk/analytics/MarloAnalyticsManager.h"
#include "sdk/crosspromo/CrossPromoClientController.h"

namespace {

using ObjectRef = MenuScript::ObjectRef;

// What the ads manager hands a rewarded callback when the player earned the reward.
constexpr std::string_view kRewardEarned = "incentivized_result_complete";

// An unset reference counts as not shown, and so does an object that is itself active under an
// inactive parent, because the check is activeInHierarchy.
bool Shown(const ObjectRef& object) {
    return object && object->activeInHierarchy();
}

// Unset references are passed over, so callers can switch optional scene objects without testing
// each one first.
void SetShown(const ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}

// A screen and its backdrop come and go together.
void SetShown(const ObjectRef& screen, const ObjectRef& backdrop, bool shown) {
    SetShown(screen, shown);
    SetShown(backdrop, shown);
}

// Lists authored with the scene may be shorter than the skins or icons they stand for; what is
// missing is left out rather than read past the end.
template <class T>
const T* Entry(const std::vector<T>& list, int32_t index) {
    // The result points into the list itself, so it holds only until that list is changed. With
    // three entries, index 2 gives the last one, while 3 or -1 gives null and the caller skips its
    // step.
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[index] : nullptr;
}

// Without an ads manager the request is dropped and the caller carries on, so moving between
// screens does not depend on an ad being available.
void RequestInterstitial(PlaceholderName placement) {
    if (MarloAdsManager* ads = MarloAdsManager::Instance()) ads->ShowInterstitial(placement);
}

// Events are dropped when there is no analytics manager; nothing is queued here for later.
void Report(MarloAnalyticsEvent event) {
    if (MarloAnalyticsManager* analytics = MarloAnalyticsManager::Instance()) analytics->LogEvent(event);
}

void Report(MarloAnalyticsEvent event, int32_t number) {
    if (MarloAnalyticsManager* analytics = MarloAnalyticsManager::Instance())
        analytics->LogEvent(event, number);
}

void ShowIcons(ScreeName screen) {
    if (CrossPromoClientController* icons = CrossPromoClientController::Instance()) icons->ShowIcons(screen);
}

void HideIcons() {
    if (CrossPromoClientController* icons = CrossPromoClientController::Instance()) icons->HideIcons();
}

}  // namespace

// Registers the members and operations under text names. Each name this class passes to Invoke,
// such as "OnLoading" or "AwardFalse", is also registered here as an operation, so rename the
// method, its entry and the Invoke call together.
const engine::ComponentType& MenuScript::StaticType() {
    using M = MenuScript;
    // A function-local static: the type is built on the first call, and later calls return the
    // same object.
    static const auto type = engine::TypeBuilder<M>("MenuScript")
                                 .Field("MainMenuScreen", &M::MainMenuScreen)
                                 .Field("MenuFade", &M::MenuFade)
                                 .Field("GorillaSelectionScreen", &M::GorillaSelectionScreen)
                                 .Field("GorillaSelectionFade", &M::GorillaSelectionFade)
                                 .Field("LevelSelectionScreen", &M::LevelSelectionScreen)
                                 .Field("LevelSelectionFade", &M::LevelSelectionFade)
                                 .Field("SettingsScreen", &M::SettingsScreen)
                                 .Field("SettingsFade", &M::SettingsFade)
                                 .Field("QuitScreen", &M::QuitScreen)
                                 .Field("LoadingScreen", &M::LoadingScreen)
                                 .Field("ObjectiveScreen", &M::ObjectiveScreen)
                                 .Field("CanvasOfPanel", &M::CanvasOfPanel)
                                 .Field("GorillaObject", &M::GorillaObject)
                                 .Field("GorillaMat", &M::GorillaMat)
                                 .Field("Mats", &M::Mats)
                                 .Field("GorillaNum", &M::GorillaNum)
                                 .Field("PowerValues", &M::PowerValues)
                                 .Field("StaminaValues", &M::StaminaValues)
                                 .Field("HealthValues", &M::HealthValues)
                                 .Field("PowerImage", &M::PowerImage)
                                 .Field("StaminaImage", &M::StaminaImage)
                                 .Field("HealthImage", &M::HealthImage)
                                 .Field("LeftButton", &M::LeftButton)
                                 .Field("RightButton", &M::RightButton)
                                 .Field("BuyButton", &M::BuyButton)
                                 .Field("PlayButton", &M::PlayButton)
                                 .Field("GorillaLockButton", &M::GorillaLockButton)
                                 .Field("AreYouSurePanel", &M::AreYouSurePanel)
                                 .Field("SorryPanel", &M::SorryPanel)
                                 .Field("BuyText", &M::BuyText)
                                 .Field("PricesOfGorilla", &M::PricesOfGorilla)
                                 .Field("LockedLevels", &M::LockedLevels)
                                 .Field("LevelsButtons", &M::LevelsButtons)
                                 .Field("ScoreText", &M::ScoreText)
                                 .Field("RewardCoin", &M::RewardCoin)
                                 .Field("RewardLevel", &M::RewardLevel)
                                 .Field("MusicSlider", &M::MusicSlider)
                                 .Field("SoundSlider", &M::SoundSlider)
                                 .Field("QualitySlider", &M::QualitySlider)
                                 .Field("MusicOfUI", &M::MusicOfUI)
                                 .Field("URLs", &M::URLs)
                                 .Field("IconButtonImage", &M::IconButtonImage)
                                 .Field("URLToOpen", &M::URLToOpen)
                                 .Operation("GoToGorillaSelection", &M::GoToGorillaSelection)
                                 .Operation("GoBackMainMenu", &M::GoBackMainMenu)
                                 .Operation("GoToLevelSelection", &M::GoToLevelSelection)
                                 .Operation("GoBackGorillaSelection", &M::GoBackGorillaSelection)
                                 .Operation("GoToSettings", &M::GoToSettings)
                                 .Operation("GoBackFromSettings", &M::GoBackFromSettings)
                                 .Operation("Quit", &M::Quit)
                                 .Operation("QuitYes", &M::QuitYes)
                                 .Operation("QuitNo", &M::QuitNo)
                                 .Operation("RateUs", &M::RateUs)
                                 .Operation("MoreGames", &M::MoreGames)
                                 .Operation("PrivacyPolicy", &M::PrivacyPolicy)
                                 .Operation("OpenURLOfIcon", &M::OpenURLOfIcon)
                                 .Operation("ChangeIcon", &M::ChangeIcon)
                                 .Operation("ChangeIcon1", &M::ChangeIcon1)
                                 .Operation("ChangeIcon2", &M::ChangeIcon2)
                                 .Operation("Right", &M::Right)
                                 .Operation("Left", &M::Left)
                                 .Operation("BuyButtonWork", &M::BuyButtonWork)
                                 .Operation("NoThanksWork", &M::NoThanksWork)
                                 .Operation("GetItNowWork", &M::GetItNowWork)
                                 .Operation("SorryCancel", &M::SorryCancel)
                                 .Operation("SorryWatchVideo", &M::SorryWatchVideo)
                                 .Operation("SetGorillaActive", &M::SetGorillaActive)
                                 .Operation("SetLevelNumber", &M::SetLevelNumber)
                                 .Operation("GoToGamePlay", &M::GoToGamePlay)
                                 .Operation("UnlockLevel", &M::UnlockLevel)
                                 .Operation("OnLoading", &M::OnLoading)
                                 .Operation("LevelUnlocking", &M::LevelUnlocking)
                                 .Operation("AwardFalse", &M::AwardFalse)
                                 .Build();
    return type;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void MenuScript::Awake() {
    // Looking the ads manager up registers it and keeps its object across scene changes, should
    // the menu be the first scene that carries one.
    static_cast<void>(MarloAdsManager::Instance());
}

// Resets what a level may have left behind, then either stays on the main screen or replays the
// steps to the level selection. The skin has to be settled before those steps, because
// GoToLevelSelection saves whatever GorillaNum holds.
void MenuScript::Start() {
    // The result panel of a level stops the engine's clock, so the menu sets it back to normal
    // speed before it queues delayed steps of its own.
    gameObject().engine().clock().timeScale = 1.0;
    // The scene is authored showing skin 0, so nothing is applied for it.
    GorillaNum = 0;
    ShowIcons(ScreeName::MainMenu);
    LevelUnlocking();
    // DummyString has no value until a level has started, and an empty optional never equals
    // "Next", so a fresh run of the app stays on the main screen. Leaving a level with "Home" does
    // the same.
    if (GameStat::DummyString == "Next") {
        // Straight on to the level selection, which stores the skin on show: the one the player
        // wore in the level, not skin 0, so passing through does not undo their choice.
        const int32_t worn = SavedProgress::Get(SavedProgress::kSelectedGorilla);
        // The stored number is used only if it is a skin in range that the player owns. A stored 0
        // needs no work, since GorillaNum and the scene already stand at skin 0.
        if (worn > 0 && worn < SavedProgress::kSkins && SavedProgress::Owns(worn)) {
            GorillaNum = worn;
            ApplySkin(worn);
        }
        // These are the same operations the buttons use, so passing through also requests both
        // interstitials and reports both events. The order matters: the first hides the main
        // screen and opens the skin screen, which the second then closes.
        GoToGorillaSelection();
        GoToLevelSelection();
    }
    iconNum_ = 0;
}

// Pulls the sliders, the balance and the screen state afresh each frame, so code that changes a
// saved value or shows a panel needs no call to refresh the display.
void MenuScript::Update() {
    // A list shorter than the icon number clears the link, and OpenURLOfIcon then does nothing
    // instead of opening the previous icon's link.
    if (const std::string* url = Entry(URLs, iconNum_)) {
        URLToOpen = *url;
    } else {
        URLToOpen.clear();
    }
    // The menu music runs at half the slider's value, so a slider at 0.8 gives a volume of 0.4. As
    // this is written each frame, a volume set elsewhere on MusicOfUI lasts only until the next
    // Update.
    if (MusicOfUI && MusicSlider) MusicOfUI->volume = MusicSlider->value() * 0.5f;
    // This volume is a static of the listener, not a property of a menu object, so it is not tied
    // to one source as the music volume above is.
    if (SoundSlider) media::AudioListener::volume = SoundSlider->value();
    if (QualitySlider) {
        const float quality = QualitySlider->value();
        render::QualitySettings::SetQualityLevel(quality > 0.0f && quality < 0.5f ? 2 : 3);
    }
    if (ScoreText) ScoreText->text = std::to_string(SavedProgress::Get(SavedProgress::kScore));
    UpdateCanvasMode();
    UpdateSkinButtons();
}

// Picks the canvas mode from what is on show. Camera space lets the 3D model appear in front of
// the panels, but a pop-up must cover the model, so an open pop-up forces the overlay. With the
// quit dialog over the main menu, both tests are true and the overlay wins.
void MenuScript::UpdateCanvasMode() {
    ui::Canvas* canvas = CanvasOfPanel ? CanvasOfPanel->GetComponent<ui::Canvas>() : nullptr;
    if (canvas == nullptr) return;
    const bool modelScreen = Shown(MainMenuScreen) || Shown(GorillaSelectionScreen) || Shown(LoadingScreen);
    // SorryPanel needs no entry of its own: GetItNowWork opens it while AreYouSurePanel is still
    // up, and that panel already counts as a pop-up.
    const bool popUp = Shown(AreYouSurePanel) || Shown(SettingsScreen) || Shown(QuitScreen) ||
                       Shown(RewardCoin) || Shown(RewardLevel);
    canvas->renderMode =
        modelScreen && !popUp ? ui::Canvas::kScreenSpaceCamera : ui::Canvas::kScreenSpaceOverlay;
}

// ---------------------------------------------------------------------------------------------
// Screens

void MenuScript::ScheduleReveal() {
    // The flag is set along with the delayed call because the call itself is not withdrawn when
    // the player goes back to the main menu; SetGorillaActive checks the flag when it fires.
    revealWanted_ = true;
    Invoke("SetGorillaActive", kRevealSeconds);
}

// The model is not shown at once but left to the delayed reveal. The promotion icon is hidden here
// and comes back through GoBackMainMenu or GoToGamePlay.
void MenuScript::GoToGorillaSelection() {
    SetShown(MainMenuScreen, MenuFade, false);
    SetShown(GorillaSelectionScreen, GorillaSelectionFade, true);
    ScheduleReveal();
    HideIcons();
    RequestInterstitial(PlaceholderName::MainMenuPlay);
    Report(MarloAnalyticsEvent::PlayBtn);
}

void MenuScript::GoBackMainMenu() {
    ShowIcons(ScreeName::MainMenu);
    SetShown(GorillaSelectionScreen, GorillaSelectionFade, false);
    SetShown(GorillaObject, false);
    // If the player leaves 0.2 seconds after opening the skin screen, the reveal still fires at
    // 0.5 seconds but finds this false and leaves the model hidden.
    revealWanted_ = false;
    SetShown(MainMenuScreen, MenuFade, true);
}

void MenuScript::GoToLevelSelection() {
    SetShown(GorillaObject, false);
    // The one place where the browsed skin becomes the saved choice. Paging through skins and
    // returning to the main menu leaves the stored choice as it was.
    SavedProgress::Set(SavedProgress::kSelectedGorilla, GorillaNum);
    SetShown(GorillaSelectionScreen, GorillaSelectionFade, false);
    SetShown(LevelSelectionScreen, LevelSelectionFade, true);
    RequestInterstitial(PlaceholderName::ItemSelectNext);
    Report(MarloAnalyticsEvent::PlayerSelect);
}

void MenuScript::GoBackGorillaSelection() {
    SetShown(GorillaSelectionScreen, GorillaSelectionFade, true);
    SetShown(LevelSelectionScreen, LevelSelectionFade, false);
    // GoToLevelSelection switched the model off, so coming back has to schedule its reveal again.
    ScheduleReveal();
}

// Only swaps the screens. The sliders have no confirm step, since Update applies their values as
// they move.
void MenuScript::GoToSettings() {
    SetShown(MainMenuScreen, MenuFade, false);
    SetShown(SettingsScreen, SettingsFade, true);
    RequestInterstitial(PlaceholderName::SettingsBtn);
    Report(MarloAnalyticsEvent::SettingsBtn);
}

void MenuScript::GoBackFromSettings() {
    SetShown(MainMenuScreen, MenuFade, true);
    SetShown(SettingsScreen, SettingsFade, false);
}

void MenuScript::Quit() {
    SetShown(QuitScreen, true);
    Report(MarloAnalyticsEvent::ExitBtn);
}

void MenuScript::QuitYes() {
    // As a quit from the system: the app hears that it quits (the analytics quit event, the store
    // closed) and the run ends before the next frame.
    gameObject().engine().Quit();
}

void MenuScript::QuitNo() {
    SetShown(QuitScreen, false);
}

// ---------------------------------------------------------------------------------------------
// Links

void MenuScript::OpenLink(const char* setting) {
    // The address comes from the app's settings under the given key. An empty value opens nothing,
    // though RateUs and MoreGames still report their event.
    const std::string url = services::GetSettings().GetString(setting);
    if (!url.empty()) services::Urls().Open(url);
}

void MenuScript::RateUs() {
    OpenLink("links.store");
    Report(MarloAnalyticsEvent::RateUsYes);
}

void MenuScript::MoreGames() {
    OpenLink("links.developer");
    Report(MarloAnalyticsEvent::MoreGamesBtn);
}

void MenuScript::PrivacyPolicy() {
    OpenLink("links.privacy");
}

void MenuScript::OpenURLOfIcon() {
    if (!URLToOpen.empty()) services::Urls().Open(URLToOpen);
}

// One link of a self-renewing chain: each step sets the icon number and queues the next, giving 1,
// 2, 0, 1 and so on, with a full round taking nine seconds. Update turns the number into the link.
void MenuScript::ChangeIcon() {
    iconNum_ = 1;
    Invoke("ChangeIcon1", kIconSeconds);
}

void MenuScript::ChangeIcon1() {
    iconNum_ = 2;
    Invoke("ChangeIcon2", kIconSeconds);
}

void MenuScript::ChangeIcon2() {
    iconNum_ = 0;
    Invoke("ChangeIcon", kIconSeconds);
}

// ---------------------------------------------------------------------------------------------
// The skin screen

void MenuScript::ApplySkin(int skin) {
    // The material and the bars are handled separately, so a skin without a material still updates
    // its bars. Where an entry is missing, the part or bar keeps what the previous skin gave it.
    if (const auto* material = Entry(Mats, skin)) {
        for (const ObjectRef& part : GorillaMat) {
            if (!part) continue;
            if (auto* renderer = part->GetComponent<render::SkinnedMeshRenderer>())
                renderer->SetMaterial(*material);
        }
    }
    const auto fill = [skin](const engine::Ref<ui::Image>& bar, const std::vector<float>& values) {
        const float* value = Entry(values, skin);
        if (bar && value) bar->fillAmount = *value;
    };
    fill(PowerImage, PowerValues);
    fill(StaminaImage, StaminaValues);
    fill(HealthImage, HealthValues);
}

// The last step allowed is from 2 to 3, which keeps GorillaNum within the four entries of
// kUnlockThresholds. UpdateSkinButtons hides the arrow at the last skin, and the check here holds
// even if the call comes anyway.
void MenuScript::Right() {
    if (GorillaNum > 2) return;
    ++GorillaNum;
    ApplySkin(GorillaNum);
}

void MenuScript::Left() {
    if (GorillaNum <= 0) return;
    --GorillaNum;
    ApplySkin(GorillaNum);
}

// Runs each frame from the current skin and its saved ownership, so a purchase swaps the lock and
// buy buttons for the play button at the next Update without GetItNowWork touching them.
void MenuScript::UpdateSkinButtons() {
    SetShown(LeftButton, GorillaNum != 0);
    SetShown(RightButton, GorillaNum != SavedProgress::kSkins - 1);
    const bool owned = SavedProgress::Owns(GorillaNum);
    SetShown(PlayButton, owned);
    SetShown(GorillaLockButton, !owned);
    SetShown(BuyButton, !owned);
}

// Target of the delayed call from ScheduleReveal. It acts on the flag as it stands now, not as it
// stood when the call was queued.
void MenuScript::SetGorillaActive() {
    if (revealWanted_) SetShown(GorillaObject, true);
}

void MenuScript::BuyButtonWork() {
    SetShown(AreYouSurePanel, true);
    // The price here only fills in the question; GetItNowWork decides by kUnlockThresholds, so the
    // scene's price list and that table have to be changed together. With no price for this skin,
    // the text stays as it was.
    const int32_t* price = Entry(PricesOfGorilla, GorillaNum);
    if (BuyText && price)
        BuyText->text = "ARE YOU SURE ?\nYOU WANT TO BUY THIS TIGER FOR $" + std::to_string(*price) + ".";
}

void MenuScript::NoThanksWork() {
    SetShown(AreYouSurePanel, false);
}

void MenuScript::GetItNowWork() {
    const int32_t skin = GorillaNum;
    // Skin 0 is not for sale, and the range check comes before the number is used as an index into
    // kUnlockThresholds.
    if (skin <= 0 || skin >= SavedProgress::kSkins) return;
    // The balance must be above the threshold, not equal to it: skin 1 is refused at 3000 and
    // granted at 3001. Since nothing is deducted, a balance of 8001 is enough for skins 1 and 2,
    // one after the other.
    if (SavedProgress::Get(SavedProgress::kScore) > kUnlockThresholds[skin]) {
        SavedProgress::Set(SavedProgress::OwnershipKey(skin), 1);
        SetShown(AreYouSurePanel, false);
    } else {
        // The confirmation stays open beneath this notice, which is why SorryCancel and the video
        // reward close both panels.
        SetShown(SorryPanel, true);
    }
}

void MenuScript::SorryCancel() {
    SetShown(SorryPanel, false);
    SetShown(AreYouSurePanel, false);
}

// The video is requested here and the coins are added later, in the callback, and only for the
// earned state. The analytics event is reported once the request is made, so it counts requests
// and not rewards.
void MenuScript::SorryWatchVideo() {
    MarloAdsManager* ads = MarloAdsManager::Instance();
    if (ads == nullptr) return;
    // The reward may come after the menu has gone (the ads manager outlives scenes): the coins are
    // the player's either way, the notice only while there is a menu to show it.
    ads->ShowRewardedVideo(
        PlaceholderName::MainMenuRewarded,
        [self = engine::Ref<MenuScript>(this)](const std::string& adState, const std::string&) {
            if (adState != kRewardEarned) return;
            SavedProgress::Add(SavedProgress::kScore, kCoinsPerVideo);
            MenuScript* menu = self.Get();
            if (menu == nullptr) return;
            SetShown(menu->SorryPanel, false);
            SetShown(menu->AreYouSurePanel, false);
            SetShown(menu->RewardCoin, true);
            menu->Invoke("AwardFalse", kNoticeSeconds);
        });
    Report(MarloAnalyticsEvent::WatchVideoEarnCoins);
}

// ---------------------------------------------------------------------------------------------
// The level screen

void MenuScript::LevelUnlocking() {
    // The saved value is the highest open level index, not a count: 0 opens level 0 alone, and 2
    // opens levels 0, 1 and 2.
    const int32_t unlocked = SavedProgress::Get(SavedProgress::kUnlockedLevels);
    // Must come before the cast in the loop, where a negative number would turn into a huge
    // unsigned one and lift the lock from each level in the list.
    if (unlocked < 0) return;
    // The list size bounds the loop as well, so a saved value grown past the last level by further
    // videos does no harm. Locks are only ever lifted here, never put back.
    for (std::size_t level = 0; level < LockedLevels.size() && level <= static_cast<std::size_t>(unlocked);
         ++level)
        SetShown(LockedLevels[level], false);
}

void MenuScript::SetLevelNumber(int num) {
    // Saved at once, because GoToGamePlay takes the level from the store and not from a member.
    SavedProgress::Set(SavedProgress::kLevelNum, num);
    SetShown(ObjectiveScreen, true);
}

// Starts the level in two stages: the loading screen goes up now, and OnLoading changes the scene
// a second later. SetLevelNumber has to come first, as the level reported is the one it saved.
void MenuScript::GoToGamePlay() {
    RequestInterstitial(PlaceholderName::LvlSelectNext);
    // Levels are reported counting from 1.
    const int32_t level = SavedProgress::Get(SavedProgress::kLevelNum);
    // A stored 4 is reported as level 5. The largest int32_t is passed as it is, since adding 1 to
    // it would overflow.
    Report(MarloAnalyticsEvent::LevelPlay, level < std::numeric_limits<int32_t>::max() ? level + 1 : level);
    ShowIcons(ScreeName::Loading);
    Invoke("OnLoading", kLoadingSeconds);
    // The loading screen counts as a model screen in UpdateCanvasMode, so the model could show in
    // front of it. At zero scale it stays out of sight even if a reveal still pending switches it
    // on.
    if (GorillaObject) GorillaObject->transform().localScale = engine::Vec3(0.0f);
    SetShown(LoadingScreen, true);
}

void MenuScript::OnLoading() {
    // The scene number is the same for each level; the choice of level is not passed along here
    // but sits in the store under kLevelNum.
    gameObject().engine().LoadScene(2);
}

void MenuScript::UnlockLevel() {
    MarloAdsManager* ads = MarloAdsManager::Instance();
    if (ads == nullptr) return;
    ads->ShowRewardedVideo(
        PlaceholderName::LvlSelectionRewarded,
        [self = engine::Ref<MenuScript>(this)](const std::string& adState, const std::string&) {
            if (adState != kRewardEarned) return;
            // Raising the saved index by one opens the next level: 2 becomes 3, and level 3 loses
            // its lock. If the menu has gone by now, LevelUnlocking in the next Start shows the
            // result.
            SavedProgress::Add(SavedProgress::kUnlockedLevels, 1);
            MenuScript* menu = self.Get();
            if (menu == nullptr) return;
            menu->LevelUnlocking();
            SetShown(menu->RewardLevel, true);
            menu->Invoke("AwardFalse", kNoticeSeconds);
        });
    Report(MarloAnalyticsEvent::WatchVideoUnlockLvl);
}

// Ends either reward notice. Both videos queue this same call, so when two notices overlap, the
// first call to fire hides both.
void MenuScript::AwardFalse() {
    SetShown(RewardCoin, false);
    SetShown(RewardLevel, false);
}
