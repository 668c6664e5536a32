/*
 * Watches the health component on GorillaPlayer and runs a small cycle around TimeFlag_: armed, it
 * lets Update stop the clock and show the panel; the panel's operations then either start an
 * advert or dismiss it. Both ways out go through ClosePanel, which restarts the clock, but only a
 * completed video arms the offer again.
 */
#include "game/play/HealthIncreament.h"

#include "game/play/MyPlayerHealth.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "sdk/ads/MarloAdsManager.h"

namespace game {
namespace {

MyPlayerHealth* HealthOf(const engine::Ref<engine::GameObject>& player) {
    const engine::GameObject* object = player.Get();
    return object != nullptr ? object->GetComponent<MyPlayerHealth>() : nullptr;
}

}  // namespace

const engine::ComponentType& HealthIncreament::StaticType() {
    static const auto type =
        engine::TypeBuilder<HealthIncreament>("HealthIncreament")
            .Field("GorillaPlayer", &HealthIncreament::GorillaPlayer)
            .Field("RewardedPanel", &HealthIncreament::RewardedPanel)
            .Operation("IncreaseHealthByVideoAd", &HealthIncreament::IncreaseHealthByVideoAd)
            .Operation("Cancel", &HealthIncreament::Cancel)
            .Build();
    return type;
}

void HealthIncreament::Update() {
    const MyPlayerHealth* health = HealthOf(GorillaPlayer);
    // The limit is inclusive: health of 10 brings the offer, 10.5 does not.
    if (health == nullptr || health->Health > kOfferAtHealth || !TimeFlag_) return;
    // Disarmed before the panel opens, so later frames with health still low do not stop the clock
    // again.
    TimeFlag_ = false;
    gameObject().engine().clock().timeScale = 0.0;
    if (engine::GameObject* panel = RewardedPanel.Get()) panel->SetActive(true);
}

void HealthIncreament::IncreaseHealthByVideoAd() {
    MarloAdsManager* ads = MarloAdsManager::Instance();
    if (ads == nullptr) return;
    // The video may end after this level has gone: the callback reaches it only while it exists.
    engine::Ref<HealthIncreament> self = this;
    ads->ShowRewardedVideo(PlaceholderName::LvlRetryRewarded,
                           [self](const std::string& adState, const std::string& adTag) {
                               if (HealthIncreament* offer = self.Get())
                                   offer->OnRewardedVideoComplete(adState, adTag);
                           });
}

void HealthIncreament::OnRewardedVideoComplete(const std::string& adState, const std::string& /*adTag*/) {
    // Any other result returns with the panel still up and the clock still at 0, leaving the
    // player to try again or cancel.
    if (adState != "incentivized_result_complete") return;
    if (MyPlayerHealth* health = HealthOf(GorillaPlayer)) health->Health = kRefilledHealth;
    ClosePanel();
    // Health is already back at 100, above the limit, so arming here does not reopen the panel on
    // the next Update.
    TimeFlag_ = true;
}

void HealthIncreament::Cancel() {
    // TimeFlag_ stays false here, which is what keeps Update from offering again.
    ClosePanel();
}

void HealthIncreament::ClosePanel() {
    if (engine::GameObject* panel = RewardedPanel.Get()) panel->SetActive(false);
    gameObject().engine().clock().timeScale = 1.0;
}

}  // namespace game
