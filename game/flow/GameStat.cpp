/*
 * Runs a level from its start to its result, together with the pause panel, the ways out and the
 * promotional icon. CompleteFun and FailFun each hide the controls and start a timer; the first
 * timer to finish sets decided_, and the other then does nothing. Both outcomes pass through
 * ShowResult, which stops the clock. Pause stops it too, and Resume sets it going again. The icon
 * methods only move an index, which Update turns into the link that OpenURLOfIcon opens.
 */
#include "game/flow/GameStat.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "game/flow/EnemyCounter.h"
#include "game/flow/SavedProgress.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/services/Services.h"
#include "platform/ui/PictureSet.h"
#include "sdk/ads/MarloAdsManager.h"
#include "sdk/analytics/MarloAnalyticsManager.h"
#include "sdk/crosspromo/CrossPromoClientController.h"

namespace {

using ObjectRef = GameStat::ObjectRef;

void SetShown(const ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Without an ads manager the request is dropped and the caller goes on as usual.
void RequestInterstitial(PlaceholderName placement) {
    if (MarloAdsManager* ads = MarloAdsManager::Instance()) ads->ShowInterstitial(placement);
}

// Levels are reported counting from 1.
void ReportLevel(MarloAnalyticsEvent event) {
    // Level index 0 is reported as 1. The largest int32_t is sent unchanged, since adding 1 to it
    // would overflow.
    const int32_t level = SavedProgress::Get(SavedProgress::kLevelNum);
    if (MarloAnalyticsManager* analytics = MarloAnalyticsManager::Instance())
        analytics->LogEvent(event, level < std::numeric_limits<int32_t>::max() ? level + 1 : level);
}

void HideIcons() {
    if (CrossPromoClientController* icons = CrossPromoClientController::Instance()) icons->HideIcons();
}

}  // namespace

const engine::ComponentType& GameStat::StaticType() {
    using G = GameStat;
    static const auto type = engine::TypeBuilder<G>("GameStat")
                                 .Field("FailPanel", &G::FailPanel)
                                 .Field("CompletePanel", &G::CompletePanel)
                                 .Field("PausePanel", &G::PausePanel)
                                 .Field("MoveJoyStick", &G::MoveJoyStick)
                                 .Field("FireButton", &G::FireButton)
                                 .Field("RunButton", &G::RunButton)
                                 .Field("LockTrackpad", &G::LockTrackpad)
                                 .Field("FadeImage", &G::FadeImage)
                                 .Field("Mats", &G::Mats)
                                 .Field("GorillaMat", &G::GorillaMat)
                                 .Field("Score", &G::Score)
                                 .Field("Killed", &G::Killed)
                                 .Field("Icons", &G::Icons)
                                 .Field("URLs", &G::URLs)
                                 .Field("IconButtonImage", &G::IconButtonImage)
                                 .Field("CrossImage", &G::CrossImage)
                                 .Field("URLToOpen", &G::URLToOpen)
                                 .Operation("CompleteFun", &G::CompleteFun)
                                 .Operation("CompleteFun1", &G::CompleteFun1)
                                 .Operation("FailFun", &G::FailFun)
                                 .Operation("FailFun1", &G::FailFun1)
                                 .Operation("Pause", &G::Pause)
                                 .Operation("Resume", &G::Resume)
                                 .Operation("Restart", &G::Restart)
                                 .Operation("Next", &G::Next)
                                 .Operation("Home", &G::Home)
                                 .Operation("RateUs", &G::RateUs)
                                 .Operation("ChangeIcon", &G::ChangeIcon)
                                 .Operation("ChangeIcon1", &G::ChangeIcon1)
                                 .Operation("ChangeIcon2", &G::ChangeIcon2)
                                 .Operation("CrossIcon", &G::CrossIcon)
                                 .Operation("OnAgain", &G::OnAgain)
                                 .Operation("OpenURLOfIcon", &G::OpenURLOfIcon)
                                 .Build();
    return type;
}

// ---------------------------------------------------------------------------------------------
// The level's start and its end

void GameStat::Start() {
    // The skin index comes from the menu, which offers only the skins there are materials for; a
    // store edited by hand leaves the model as authored.
    const int32_t skin = SavedProgress::Get(SavedProgress::kSelectedGorilla);
    if (skin >= 0 && static_cast<std::size_t>(skin) < Mats.size()) {
        for (const ObjectRef& part : GorillaMat) {
            if (!part) continue;
            if (auto* renderer = part->GetComponent<render::SkinnedMeshRenderer>())
                renderer->SetMaterial(Mats[skin]);
        }
    }
    crosshair = 0;
    DummyString = "";
    gameObject().engine().clock().timeScale = 1.0;
    SetShown(FadeImage, true);
    EnemyCounter* counter = gameObject().GetComponent<EnemyCounter>();
    // Must come before the line below reads TotalEnemies: if the counter's own Start has not run
    // yet, the text would otherwise miss the level's number. A repeated call has no effect.
    if (counter != nullptr) counter->BeginCount();
    if (Killed) Killed->text = std::to_string(counter != nullptr ? counter->TotalEnemies : 0);
    iconNum_ = 0;
}

void GameStat::Update() {
    // An index past the end of URLs clears the link instead of keeping the last one. With two
    // entries, index 2 gives an empty link, and OpenURLOfIcon then opens nothing.
    if (iconNum_ >= 0 && static_cast<std::size_t>(iconNum_) < URLs.size()) {
        URLToOpen = URLs[iconNum_];
    } else {
        URLToOpen.clear();
    }
}

void GameStat::HideControls() {
    SetShown(MoveJoyStick, false);
    SetShown(FireButton, false);
    SetShown(RunButton, false);
    SetShown(LockTrackpad, false);
}

// Does not look at decided_, so a win and a failure may both be waiting on their timers; the
// choice between them is made when the first one runs out.
void GameStat::CompleteFun() {
    HideControls();
    Invoke("CompleteFun1", kResultSeconds);
}

void GameStat::CompleteFun1() {
    // The level ends once: a death in the last enemy's three seconds, or the last enemy falling
    // in the hero's, is not reported, paid or shown over the first result.
    if (decided_) return;
    decided_ = true;
    const int32_t level = SavedProgress::Get(SavedProgress::kLevelNum);
    // Only finishing the newest unlocked level opens another. With 4 stored as unlocked,
    // completing level index 4 raises it to 5, while replaying index 2 leaves it at 4.
    if (level == SavedProgress::Get(SavedProgress::kUnlockedLevels))
        SavedProgress::Add(SavedProgress::kUnlockedLevels, 1);
    SetShown(CompletePanel, true);
    const EnemyCounter* counter = gameObject().GetComponent<EnemyCounter>();
    // Uses the authored count because TotalEnemies has reached 0 by the time a level is won. The
    // product is formed in 64 bits so that a large count cannot overflow before the clamp; a
    // negative count pays 0.
    const int64_t reward =
        static_cast<int64_t>(counter != nullptr ? counter->LevelEnemies() : 0) * kCoinsPerEnemy;
    const auto coins =
        static_cast<int32_t>(std::clamp<int64_t>(reward, 0, std::numeric_limits<int32_t>::max()));
    // Shows what this level paid, not the saved total, which the last line of this method raises
    // by the same amount.
    if (Score) Score->text = std::to_string(coins);
    ShowResult(PlaceholderName::GamePlayComplete, MarloAnalyticsEvent::LevelComplete);
    SavedProgress::Add(SavedProgress::kScore, coins);
}

void GameStat::FailFun() {
    HideControls();
    Invoke("FailFun1", kResultSeconds);
}

// A failure unlocks nothing and pays nothing; it shares only the decided_ check and ShowResult
// with a win.
void GameStat::FailFun1() {
    if (decided_) return;
    decided_ = true;
    SetShown(FailPanel, true);
    ShowResult(PlaceholderName::GamePlayFail, MarloAnalyticsEvent::LevelFailed);
}

// The steps common to both results. The caller has already set decided_ and shown its own panel,
// so only the ad placement and the reported event differ.
void GameStat::ShowResult(PlaceholderName placement, MarloAnalyticsEvent event) {
    crosshair = 1;
    RequestInterstitial(placement);
    ReportLevel(event);
    HideIcons();
    gameObject().engine().clock().timeScale = 0.0;
}

// ---------------------------------------------------------------------------------------------
// Pause and leaving. Leaving leaves the clock alone: the scene that loads sets it going.

void GameStat::Pause() {
    SetShown(PausePanel, true);
    RequestInterstitial(PlaceholderName::PauseBtn);
    HideIcons();
    crosshair = 1;
    gameObject().engine().clock().timeScale = 0.0;
}

// Undoes what Pause did to the panel, the crosshair value, the clock and the icons.
void GameStat::Resume() {
    SetShown(PausePanel, false);
    crosshair = 0;
    gameObject().engine().clock().timeScale = 1.0;
    if (CrossPromoClientController* icons = CrossPromoClientController::Instance())
        icons->ShowIcons(ScreeName::GamePlay);
}

void GameStat::Restart() {
    RequestInterstitial(PlaceholderName::RetryBtn);
    engine::Engine& engine = gameObject().engine();
    // Reloads whichever scene is active by its build index, so the same button works in any level
    // scene; with no active scene nothing is loaded.
    if (engine::Scene* scene = engine.activeScene()) engine.LoadScene(scene->buildIndex());
}

// Loads the same scene as Home, but requests no interstitial; DummyString records which of the two
// was chosen, and Start empties it.
void GameStat::Next() {
    DummyString = "Next";
    gameObject().engine().LoadScene(1);
}

void GameStat::Home() {
    RequestInterstitial(PlaceholderName::HomeBtn);
    DummyString = "Home";
    gameObject().engine().LoadScene(1);
}

void GameStat::RateUs() {
    const std::string url = services::GetSettings().GetString("links.store");
    // An empty store link opens no page, but the event below is logged either way.
    if (!url.empty()) services::Urls().Open(url);
    if (MarloAnalyticsManager* analytics = MarloAnalyticsManager::Instance())
        analytics->LogEvent(MarloAnalyticsEvent::RateUsInGame);
}

// ---------------------------------------------------------------------------------------------
// The promotional icon

void GameStat::ChangeIcon() {
    // Once called, the three ChangeIcon methods keep calling one another through timers: the index
    // goes 1, 2, 0 and then 1 again, staying at each value for kIconSeconds. Calling this while
    // the cycle is running starts a further chain of timers.
    iconNum_ = 1;
    Invoke("ChangeIcon1", kIconSeconds);
}

void GameStat::ChangeIcon1() {
    iconNum_ = 2;
    Invoke("ChangeIcon2", kIconSeconds);
}

void GameStat::ChangeIcon2() {
    iconNum_ = 0;
    Invoke("ChangeIcon", kIconSeconds);
}

// The icon's reference is to an image component, so its owning object is switched, while
// CrossImage is an object reference and is switched directly; both change together.
void GameStat::SetIconShown(bool shown) {
    if (IconButtonImage) IconButtonImage->gameObject().SetActive(shown);
    SetShown(CrossImage, shown);
}

// Dismissing the icon is temporary: OnAgain brings it back with its cross after kIconAwaySeconds.
// The index and the link are left alone in the meantime.
void GameStat::CrossIcon() {
    SetIconShown(false);
    Invoke("OnAgain", kIconAwaySeconds);
}

void GameStat::OnAgain() {
    SetIconShown(true);
}

void GameStat::OpenURLOfIcon() {
    if (!URLToOpen.empty()) services::Urls().Open(URLToOpen);
}
