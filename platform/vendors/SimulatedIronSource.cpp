#include "platform/vendors/SimulatedIronSource.h"

#include <utility>

namespace vendors {

namespace {
constexpr const char* kNetwork = "IronSource";
}

SimulatedIronSource::SimulatedIronSource(AdScheduler& scheduler, NetworkBehaviour behaviour,
                                         AdDisplay& display)
    : scheduler_(scheduler), behaviour_(std::move(behaviour)), display_(display) {}

void SimulatedIronSource::Later(double delaySeconds, std::function<void()> action) {
    scheduler_.After(delaySeconds, std::move(action), alive_);
}

bool SimulatedIronSource::Ignored(const char* operation) {
    if (initialised_) return false;
    ignoredCalls_.emplace_back(operation);
    return true;
}

void SimulatedIronSource::Init(const std::string& appKey) {
    if (initialised_) {
        ignoredCalls_.emplace_back("Init");
        return;
    }
    initialised_ = true;
    appKey_ = appKey;
    LoadRewardedVideo();
}

void SimulatedIronSource::LoadRewardedVideo() {
    ++rewardedLoads_;
    Later(behaviour_.loadSeconds, [this] {
        if (!behaviour_.loads || rewardedAvailable_) return;
        rewardedAvailable_ = true;
        RewardedVideoAvailabilityChangedEvent.Raise(true);
    });
}

void SimulatedIronSource::LoadInterstitial() {
    if (Ignored("LoadInterstitial")) return;
    ++interstitialLoads_;
    Later(behaviour_.loadSeconds, [this] {
        if (!behaviour_.loads) {
            InterstitialAdLoadFailedEvent.Raise(ironsource::Error{kNoFillCode, behaviour_.failMessage});
            return;
        }
        interstitialReady_ = true;
        InterstitialAdReadyEvent.Raise();
    });
}

void SimulatedIronSource::ShowFullScreen(const char* kind) {
    display_.shown.push_back({kNetwork, kind});
    display_.fullScreenUp = true;
}

void SimulatedIronSource::ShowInterstitial() {
    if (Ignored("ShowInterstitial")) return;
    if (!interstitialReady_) {
        ignoredCalls_.emplace_back("ShowInterstitial");
        return;
    }
    interstitialReady_ = false;
    ++interstitialShows_;
    ShowFullScreen("interstitial");
    Later(behaviour_.adSeconds, [this] { display_.fullScreenUp = false; });
}

void SimulatedIronSource::ShowRewardedVideo() {
    if (Ignored("ShowRewardedVideo")) return;
    if (!rewardedAvailable_) {
        RewardedVideoAdShowFailedEvent.Raise(ironsource::Error{kNoFillCode, "No ads to show"});
        return;
    }
    rewardedAvailable_ = false;
    ++rewardedShows_;
    RewardedVideoAvailabilityChangedEvent.Raise(false);
    ShowFullScreen("rewarded");
    Later(behaviour_.adSeconds, [this] { EndRewardedVideo(); });
}

void SimulatedIronSource::EndRewardedVideo() {
    display_.fullScreenUp = false;
    if (behaviour_.ending == NetworkBehaviour::Ending::Reward)
        RewardedVideoAdRewardedEvent.Raise(kRewardedPlacement);
    LoadRewardedVideo();
}

void SimulatedIronSource::LoadBanner(ironsource::BannerSize size, ironsource::BannerPosition position) {
    if (Ignored("LoadBanner")) return;
    bannerLoads_.push_back({size, position});
    Later(behaviour_.loadSeconds, [this, generation = bannerGeneration_] {
        if (generation != bannerGeneration_) return;
        if (!behaviour_.loads) {
            BannerAdLoadFailedEvent.Raise(ironsource::Error{kBannerFailCode, behaviour_.failMessage});
            return;
        }
        bannerLoaded_ = true;
        ShowBannerIfWanted();
        BannerAdLoadedEvent.Raise();
    });
}

// A loaded banner is on screen unless the game hid it, even before it arrived.
void SimulatedIronSource::ShowBannerIfWanted() {
    if (!bannerLoaded_) return;
    display_.bannerNetwork = kNetwork;
    display_.bannerVisible = !bannerHidden_;
    display_.bannerAsk = IronSourceBannerAsk{bannerLoads_.back().position, bannerLoads_.back().size};
}

void SimulatedIronSource::DisplayBanner() {
    if (Ignored("DisplayBanner")) return;
    bannerHidden_ = false;
    ShowBannerIfWanted();
}

void SimulatedIronSource::HideBanner() {
    if (Ignored("HideBanner")) return;
    bannerHidden_ = true;
    ShowBannerIfWanted();
}

void SimulatedIronSource::DestroyBanner() {
    if (Ignored("DestroyBanner")) return;
    ++bannerGeneration_;
    bannerLoaded_ = false;
    bannerHidden_ = false;
    if (display_.bannerNetwork != kNetwork) return;
    display_.bannerNetwork.clear();
    display_.bannerVisible = false;
}

}  // namespace vendors
