/*
 * Turns ad requests into scheduled settlements and their outcomes into texts passed to Send, which
 * delivers them to the named listener or keeps them as dropped. A load sets a ready flag when it
 * settles, a show uses that flag up through TakeReadyAd, and the close callback reports the
 * ending. Banner calls skip the scheduler and change the display at once.
 */
#include "platform/vendors/SimulatedAppLovin.h"

#include <utility>

#include "platform/engine/Engine.h"

namespace vendors {

SimulatedAppLovin::SimulatedAppLovin(AdScheduler& scheduler, NetworkBehaviour behaviour, AdDisplay& display,
                                     Deliver deliver)
    : SimulatedNetwork("AppLovin", scheduler, std::move(behaviour), display), deliver_(std::move(deliver)) {}

void SimulatedAppLovin::SendToSceneObject(const std::string& objectName, const std::string& text) {
    engine::Engine* current = engine::Engine::TryCurrent();
    if (current == nullptr) return;
    if (engine::GameObject* object = current->Find(objectName))
        object->SendMessage("onAppLovinEventReceived", engine::MessageArg(text));
}

// The listener is looked up when the event happens, not when the ad was asked for: the game names
// it after starting its first loads.
void SimulatedAppLovin::Send(const std::string& text) {
    if (listener_.empty()) {
        dropped_.push_back(text);
        return;
    }
    // Logged before the callback runs, so events raised from within it are listed after this one.
    // The log is kept even when deliver_ is empty.
    delivered_.push_back({listener_, text});
    if (deliver_) deliver_(listener_, text);
}

void SimulatedAppLovin::PreloadInterstitial() {
    if (IgnoredBeforeInit("PreloadInterstitial")) return;
    ++interstitialLoads_;
    // Readiness is a flag, not a count: two preloads that succeed before a show send LOADEDINTER
    // twice but leave one ad to show.
    Later(behaviour().loadSeconds, [this] {
        if (!behaviour().loads) return Send("LOADINTERFAILED");
        interstitialReady_ = true;
        Send("LOADEDINTER");
    });
}

void SimulatedAppLovin::ShowInterstitial() {
    if (!TakeReadyAd(interstitialReady_, "ShowInterstitial")) return;
    ++interstitialShows_;
    PresentFullScreen("interstitial", [this] { Send("HIDDENINTER"); });
    Send("DISPLAYEDINTER");
}

void SimulatedAppLovin::LoadRewardedInterstitial() {
    if (IgnoredBeforeInit("LoadRewardedInterstitial")) return;
    ++rewardedLoads_;
    Later(behaviour().loadSeconds, [this] {
        if (!behaviour().loads) return Send("LOADREWARDEDFAILED");
        rewardedReady_ = true;
        Send("LOADEDREWARDED");
    });
}

void SimulatedAppLovin::ShowRewardedInterstitial() {
    if (!TakeReadyAd(rewardedReady_, "ShowRewardedInterstitial")) return;
    ++rewardedShows_;
    PresentFullScreen("rewarded", [this] { EndRewarded(); });
    Send("DISPLAYEDREWARDED");
}

void SimulatedAppLovin::EndRewarded() {
    // An ending of Reward sends REWARDAPPROVEDINFO|10|coins and then HIDDENREWARDED; Close sends
    // HIDDENREWARDED alone.
    switch (behaviour().ending) {
        case NetworkBehaviour::Ending::Reward:
            Send("REWARDAPPROVEDINFO|" + std::to_string(kRewardAmount) + "|" + kRewardCurrency);
            break;
        case NetworkBehaviour::Ending::Skip:
            Send("REWARDREJECTED");
            break;
        case NetworkBehaviour::Ending::Close:
            break;
    }
    Send("HIDDENREWARDED");
}

void SimulatedAppLovin::SetAdWidth(int width) {
    if (IgnoredBeforeInit("SetAdWidth")) return;
    adWidth_ = width;
}

void SimulatedAppLovin::ShowAd(float x, float y) {
    if (IgnoredBeforeInit("ShowAd")) return;
    // Remembered so that a later ShowAd() without arguments returns the banner to this place.
    bannerPosition_ = BannerPosition{x, y};
    ShowBannerAt(*bannerPosition_);
}

void SimulatedAppLovin::ShowAd() {
    if (IgnoredBeforeInit("ShowAd")) return;
    ShowBannerAt(bannerPosition_.value_or(kDefaultBannerPosition));
}

void SimulatedAppLovin::ShowBannerAt(BannerPosition position) {
    bannerShows_.push_back(position);
    // The width is read at each show, so SetAdWidth leaves a banner already on the display
    // unchanged until the next ShowAd.
    PlaceBanner(true, AppLovinBannerAsk{position.x, position.y, adWidth_.value_or(kDefaultBannerWidth)});
}

void SimulatedAppLovin::HideAd() {
    if (IgnoredBeforeInit("HideAd")) return;
    ++bannerHides_;
    // The display is shared, so another network's banner must stay up; the hide is counted either
    // way.
    if (OwnsBanner()) PlaceBanner(false);
}

}  // namespace vendors
