#include "platform/vendors/SimulatedAppLovin.h"

#include <utility>

#include "platform/engine/Engine.h"

namespace vendors {

namespace {
constexpr const char* kNetwork = "AppLovin";
}

SimulatedAppLovin::SimulatedAppLovin(AdScheduler& scheduler, NetworkBehaviour behaviour, AdDisplay& display,
                                     Deliver deliver)
    : scheduler_(scheduler),
      behaviour_(std::move(behaviour)),
      display_(display),
      deliver_(std::move(deliver)) {}

void SimulatedAppLovin::SendToSceneObject(const std::string& objectName, const std::string& text) {
    engine::Engine* current = engine::Engine::TryCurrent();
    if (current == nullptr) return;
    if (engine::GameObject* object = current->Find(objectName))
        object->SendMessage("onAppLovinEventReceived", engine::MessageArg(text));
}

void SimulatedAppLovin::Later(double delaySeconds, std::function<void()> action) {
    scheduler_.After(delaySeconds, std::move(action), alive_);
}

bool SimulatedAppLovin::Ignored(const char* operation) {
    if (initialised_) return false;
    ignoredCalls_.emplace_back(operation);
    return true;
}

// The listener is looked up when the event happens, not when the ad was asked for: the game names
// it after starting its first loads.
void SimulatedAppLovin::Send(const std::string& text) {
    if (listener_.empty()) {
        dropped_.push_back(text);
        return;
    }
    delivered_.push_back({listener_, text});
    if (deliver_) deliver_(listener_, text);
}

void SimulatedAppLovin::ShowFullScreen(const char* kind) {
    display_.shown.push_back({kNetwork, kind});
    display_.fullScreenUp = true;
}

void SimulatedAppLovin::PreloadInterstitial() {
    if (Ignored("PreloadInterstitial")) return;
    ++interstitialLoads_;
    Later(behaviour_.loadSeconds, [this] {
        if (!behaviour_.loads) return Send("LOADINTERFAILED");
        interstitialReady_ = true;
        Send("LOADEDINTER");
    });
}

void SimulatedAppLovin::ShowInterstitial() {
    if (Ignored("ShowInterstitial")) return;
    if (!interstitialReady_) {
        ignoredCalls_.emplace_back("ShowInterstitial");
        return;
    }
    interstitialReady_ = false;
    ++interstitialShows_;
    ShowFullScreen("interstitial");
    Send("DISPLAYEDINTER");
    Later(behaviour_.adSeconds, [this] {
        display_.fullScreenUp = false;
        Send("HIDDENINTER");
    });
}

void SimulatedAppLovin::LoadRewardedInterstitial() {
    if (Ignored("LoadRewardedInterstitial")) return;
    ++rewardedLoads_;
    Later(behaviour_.loadSeconds, [this] {
        if (!behaviour_.loads) return Send("LOADREWARDEDFAILED");
        rewardedReady_ = true;
        Send("LOADEDREWARDED");
    });
}

void SimulatedAppLovin::ShowRewardedInterstitial() {
    if (Ignored("ShowRewardedInterstitial")) return;
    if (!rewardedReady_) {
        ignoredCalls_.emplace_back("ShowRewardedInterstitial");
        return;
    }
    rewardedReady_ = false;
    ++rewardedShows_;
    ShowFullScreen("rewarded");
    Send("DISPLAYEDREWARDED");
    Later(behaviour_.adSeconds, [this] { EndRewarded(); });
}

void SimulatedAppLovin::EndRewarded() {
    display_.fullScreenUp = false;
    switch (behaviour_.ending) {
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
    if (Ignored("SetAdWidth")) return;
    adWidth_ = width;
}

void SimulatedAppLovin::ShowAd(float x, float y) {
    if (Ignored("ShowAd")) return;
    bannerPosition_ = BannerPosition{x, y};
    ShowBannerAt(*bannerPosition_);
}

void SimulatedAppLovin::ShowAd() {
    if (Ignored("ShowAd")) return;
    ShowBannerAt(bannerPosition_.value_or(kDefaultBannerPosition));
}

void SimulatedAppLovin::ShowBannerAt(BannerPosition position) {
    bannerShows_.push_back(position);
    display_.bannerNetwork = kNetwork;
    display_.bannerVisible = true;
    display_.bannerAsk = AppLovinBannerAsk{position.x, position.y, adWidth_.value_or(kDefaultBannerWidth)};
}

void SimulatedAppLovin::HideAd() {
    if (Ignored("HideAd")) return;
    ++bannerHides_;
    if (display_.bannerNetwork == kNetwork) display_.bannerVisible = false;
}

}  // namespace vendors
