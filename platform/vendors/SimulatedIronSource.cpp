/*
 * Keeps rewarded videos coming by chaining loads: Init starts the first and the close of a shown
 * video starts the next, while interstitials and banners load on request. Flags change before the
 * matching event is raised, so a handler that queries or calls back sees the new state. A loaded
 * flag and a hidden wish decide through ShowBannerIfWanted whether the banner is visible.
 */
#include "platform/vendors/SimulatedIronSource.h"

#include <utility>

namespace vendors {

SimulatedIronSource::SimulatedIronSource(AdScheduler& scheduler, NetworkBehaviour behaviour,
                                         AdDisplay& display)
    : SimulatedNetwork("IronSource", scheduler, std::move(behaviour), display) {}

void SimulatedIronSource::Init(const std::string& appKey) {
    // A second Init would start another rewarded load and replace the key, so it is only noted as
    // ignored.
    if (initialised()) {
        Ignore("Init");
        return;
    }
    MarkInitialised();
    appKey_ = appKey;
    LoadRewardedVideo();
}

void SimulatedIronSource::LoadRewardedVideo() {
    ++rewardedLoads_;
    Later(behaviour().loadSeconds, [this] {
        // A video that is already available makes this load settle silently, which keeps the event
        // to real changes.
        if (!behaviour().loads || rewardedAvailable_) return;
        rewardedAvailable_ = true;
        RewardedVideoAvailabilityChangedEvent.Raise(true);
    });
}

void SimulatedIronSource::LoadInterstitial() {
    if (IgnoredBeforeInit("LoadInterstitial")) return;
    ++interstitialLoads_;
    Later(behaviour().loadSeconds, [this] {
        if (!behaviour().loads) {
            InterstitialAdLoadFailedEvent.Raise(ironsource::Error{kNoFillCode, behaviour().failMessage});
            return;
        }
        interstitialReady_ = true;
        InterstitialAdReadyEvent.Raise();
    });
}

void SimulatedIronSource::ShowInterstitial() {
    if (!TakeReadyAd(interstitialReady_, "ShowInterstitial")) return;
    ++interstitialShows_;
    PresentFullScreen("interstitial");
}

void SimulatedIronSource::ShowRewardedVideo() {
    if (IgnoredBeforeInit("ShowRewardedVideo")) return;
    // Unlike an interstitial show with none ready, this one is answered with an event and not kept
    // among the ignored calls.
    if (!rewardedAvailable_) {
        RewardedVideoAdShowFailedEvent.Raise(ironsource::Error{kNoFillCode, "No ads to show"});
        return;
    }
    rewardedAvailable_ = false;
    ++rewardedShows_;
    RewardedVideoAvailabilityChangedEvent.Raise(false);
    PresentFullScreen("rewarded", [this] { EndRewardedVideo(); });
}

void SimulatedIronSource::EndRewardedVideo() {
    if (behaviour().ending == NetworkBehaviour::Ending::Reward)
        RewardedVideoAdRewardedEvent.Raise(kRewardedPlacement);
    // With the default timings the ad closes after 2 seconds and the next video arrives 0.5
    // seconds later, about 2.5 seconds after the show.
    LoadRewardedVideo();
}

void SimulatedIronSource::LoadBanner(ironsource::BannerSize size, ironsource::BannerPosition position) {
    if (IgnoredBeforeInit("LoadBanner")) return;
    bannerLoads_.push_back({size, position});
    // If a load starts at generation 0 and DestroyBanner raises it to 1, that load settles without
    // an event, while a new request made at 1 goes through.
    Later(behaviour().loadSeconds, [this, generation = bannerGeneration_] {
        if (generation != bannerGeneration_) return;
        if (!behaviour().loads) {
            BannerAdLoadFailedEvent.Raise(ironsource::Error{kBannerFailCode, behaviour().failMessage});
            return;
        }
        bannerLoaded_ = true;
        ShowBannerIfWanted();
        BannerAdLoadedEvent.Raise();
    });
}

// A loaded banner is on screen unless the game hid it, even before it arrived.
void SimulatedIronSource::ShowBannerIfWanted() {
    // bannerLoaded_ is set only by a settled request, so back() has an entry. With several
    // requests pending, the first to load is placed with the latest size and position.
    if (bannerLoaded_)
        PlaceBanner(!bannerHidden_,
                    IronSourceBannerAsk{bannerLoads_.back().position, bannerLoads_.back().size});
}

void SimulatedIronSource::DisplayBanner() {
    if (IgnoredBeforeInit("DisplayBanner")) return;
    bannerHidden_ = false;
    ShowBannerIfWanted();
}

void SimulatedIronSource::HideBanner() {
    if (IgnoredBeforeInit("HideBanner")) return;
    bannerHidden_ = true;
    ShowBannerIfWanted();
}

void SimulatedIronSource::DestroyBanner() {
    if (IgnoredBeforeInit("DestroyBanner")) return;
    ++bannerGeneration_;
    bannerLoaded_ = false;
    // The hidden wish ends with the banner, so the next one loaded appears.
    bannerHidden_ = false;
    if (OwnsBanner()) ClearBanner();
}

}  // namespace vendors
