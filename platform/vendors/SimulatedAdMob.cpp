/*
 * Plays the part of the AdMob SDK without a network. The factory methods hand out ad handles that
 * share one context with the SimulatedAdMob object, and that context holds the counters and banner
 * records its accessors report. A load is settled later through the scheduler, and its outcome
 * sets the handle's state and raises its events. Showing a full-screen ad uses up the load, so
 * another LoadAd is needed before the next show. Banners instead keep their state in a shared
 * record and update the display from it.
 */
#include "platform/vendors/SimulatedAdMob.h"

#include <functional>
#include <utility>

namespace vendors {

// Held by shared_ptr from both the SimulatedAdMob object and its handles, so a handle still in use
// keeps the records alive after that object is gone.
struct SimulatedAdMob::Context : SimulatedNetwork {
    Context(AdScheduler& scheduler, NetworkBehaviour behaviour, AdDisplay& display)
        : SimulatedNetwork("AdMob", scheduler, std::move(behaviour), display) {}

    std::string appId;
    std::vector<std::string> interstitialUnits;
    int interstitialLoads = 0;
    int interstitialShows = 0;
    std::vector<std::string> rewardedUnits;
    int rewardedLoads = 0;
    int rewardedShows = 0;
    std::vector<BannerRecord> banners;

    // Runs `settled(handle, loaded)` once the load is over, unless the game has dropped the handle.
    template <class Handle>
    void AfterLoad(const std::shared_ptr<Handle>& handle, std::function<void(Handle&, bool)> settled) {
        // A weak pointer, so a pending load does not itself keep a dropped handle alive.
        std::weak_ptr<Handle> weak = handle;
        // The outcome is fixed when the load is asked for, not when it settles.
        const bool loads = behaviour().loads;
        Later(behaviour().loadSeconds, [weak, loads, settled = std::move(settled)] {
            if (const auto alive = weak.lock()) settled(*alive, loads);
        });
    }
};

namespace {

using Context = SimulatedAdMob::Context;

class SimulatedInterstitialAd final : public admob::InterstitialAd,
                                      public std::enable_shared_from_this<SimulatedInterstitialAd> {
  public:
    explicit SimulatedInterstitialAd(std::shared_ptr<Context> context) : context_(std::move(context)) {}

    void LoadAd(const admob::AdRequest&) override {
        ++context_->interstitialLoads;
        // shared_from_this needs the ad to be owned by a shared_ptr already, which
        // CreateInterstitial ensures. Naming the handle type lets the lambda convert to
        // std::function, which could not be deduced from it.
        context_->AfterLoad<SimulatedInterstitialAd>(shared_from_this(),
                                                     [](SimulatedInterstitialAd& ad, bool loaded) {
                                                         // A failed load changes nothing, so an ad loaded
                                                         // earlier stays ready.
                                                         if (loaded) ad.loaded_ = true;
                                                     });
    }

    bool IsLoaded() const override { return loaded_; }

    void Show() override {
        // Counts requests to show, including those made with nothing loaded.
        ++context_->interstitialShows;
        if (!loaded_) return;
        loaded_ = false;
        context_->PresentFullScreen("interstitial");  // raises nothing, so nothing needs the handle
    }

  private:
    std::shared_ptr<Context> context_;
    bool loaded_ = false;
};

class SimulatedRewardedAd final : public admob::RewardedAd,
                                  public std::enable_shared_from_this<SimulatedRewardedAd> {
  public:
    explicit SimulatedRewardedAd(std::shared_ptr<Context> context) : context_(std::move(context)) {}

    void LoadAd(const admob::AdRequest&) override {
        ++context_->rewardedLoads;
        context_->AfterLoad<SimulatedRewardedAd>(
            shared_from_this(), [](SimulatedRewardedAd& ad, bool loaded) { ad.Settle(loaded); });
    }

    bool IsLoaded() const override { return loaded_; }

    void Show() override {
        ++context_->rewardedShows;
        if (!loaded_) {
            OnAdFailedToShow.Raise("Ad is not ready");
            return;
        }
        // Cleared before anything is presented or raised, so a handler that calls Show again gets
        // the not-ready failure, and one that calls LoadAd starts a fresh load.
        loaded_ = false;
        // Read at show time and carried to the close, so a later change of behaviour does not
        // alter this ad's ending.
        const bool rewards = context_->behaviour().ending == NetworkBehaviour::Ending::Reward;
        // The close holds the handle, which keeps the presented ad alive as the real SDK does.
        context_->PresentFullScreen("rewarded",
                                    [self = shared_from_this(), rewards] { self->Close(rewards); });
        OnAdOpening.Raise();
    }

  private:
    void Settle(bool loaded) {
        if (loaded) {
            // Set before the event, so a handler may call Show straight away.
            loaded_ = true;
            OnAdLoaded.Raise();
        } else {
            OnAdFailedToLoad.Raise(context_->behaviour().failMessage);
        }
    }

    void Close(bool rewards) {
        // The reward comes before the close, so a handler of OnAdClosed can already tell whether
        // it was earned.
        if (rewards) OnUserEarnedReward.Raise(admob::Reward{10.0, "coins"});
        OnAdClosed.Raise();
    }

    std::shared_ptr<Context> context_;
    bool loaded_ = false;
};

class SimulatedBannerView final : public admob::BannerView,
                                  public std::enable_shared_from_this<SimulatedBannerView> {
  public:
    SimulatedBannerView(std::shared_ptr<Context> context, std::size_t index)
        : context_(std::move(context)), index_(index) {}

    void LoadAd(const admob::AdRequest&) override {
        if (Record().destroyed) return;
        ++Record().loads;
        context_->AfterLoad<SimulatedBannerView>(shared_from_this(),
                                                 [](SimulatedBannerView& banner, bool loaded) {
                                                     // The banner may have been destroyed while the load
                                                     // was pending; it must not come back on screen.
                                                     if (!loaded || banner.Record().destroyed) return;
                                                     banner.Record().loaded = true;
                                                     banner.Refresh();
                                                 });
    }

    void Show() override { SetHidden(false); }
    void Hide() override { SetHidden(true); }

    void Destroy() override {
        if (Record().destroyed) return;
        // Final: later LoadAd, Show, Hide and Destroy calls return early, so the display is
        // cleared at most once for this banner. One destroyed before it loaded never touches the
        // display.
        Record().destroyed = true;
        Refresh();
    }

  private:
    using BannerRecord = SimulatedAdMob::BannerRecord;

    // Looked up by index each time because creating another banner can move the vector's elements,
    // which would leave a stored reference dangling. Records must therefore not be erased or
    // reordered.
    BannerRecord& Record() { return context_->banners[index_]; }

    void SetHidden(bool hidden) {
        if (Record().destroyed) return;
        // Remembered even before the load settles: Hide followed by a successful load gives a
        // loaded banner that is not visible, and a later Show reveals it.
        hidden_ = hidden;
        Refresh();
    }

    // Brings the record and the display in line with the banner's state.
    void Refresh() {
        BannerRecord& record = Record();
        record.visible = record.loaded && !hidden_ && !record.destroyed;
        if (!record.loaded) return;  // never on screen, so the display belongs to someone else
        if (record.destroyed) {
            context_->ClearBanner();
        } else {
            // A hidden banner is still reported with its position and size, but with visibility
            // false; clearing is kept for a destroyed one.
            context_->PlaceBanner(record.visible, AdMobBannerAsk{record.position, record.size});
        }
    }

    std::shared_ptr<Context> context_;
    std::size_t index_;
    bool hidden_ = false;
};

}  // namespace

SimulatedAdMob::SimulatedAdMob(AdScheduler& scheduler, NetworkBehaviour behaviour, AdDisplay& display)
    : context_(std::make_shared<Context>(scheduler, std::move(behaviour), display)) {}

void SimulatedAdMob::Initialize(const std::string& appId) {
    context_->MarkInitialised();
    context_->appId = appId;
}

std::shared_ptr<admob::InterstitialAd> SimulatedAdMob::CreateInterstitial(const std::string& unitId) {
    context_->interstitialUnits.push_back(unitId);
    return std::make_shared<SimulatedInterstitialAd>(context_);
}

std::shared_ptr<admob::RewardedAd> SimulatedAdMob::CreateRewardedAd(const std::string& unitId) {
    context_->rewardedUnits.push_back(unitId);
    return std::make_shared<SimulatedRewardedAd>(context_);
}

std::shared_ptr<admob::BannerView> SimulatedAdMob::CreateBanner(const std::string& unitId,
                                                                std::optional<admob::AdSize> size,
                                                                admob::AdPosition position) {
    context_->banners.push_back({.unitId = unitId, .size = size, .position = position});
    // The new record is the last one, so the third banner created gets index 3 - 1 = 2.
    return std::make_shared<SimulatedBannerView>(context_, context_->banners.size() - 1);
}

bool SimulatedAdMob::initialised() const {
    return context_->initialised();
}
const std::string& SimulatedAdMob::appId() const {
    return context_->appId;
}
const std::vector<std::string>& SimulatedAdMob::interstitialUnits() const {
    return context_->interstitialUnits;
}
int SimulatedAdMob::interstitialLoads() const {
    return context_->interstitialLoads;
}
int SimulatedAdMob::interstitialShows() const {
    return context_->interstitialShows;
}
const std::vector<std::string>& SimulatedAdMob::rewardedUnits() const {
    return context_->rewardedUnits;
}
int SimulatedAdMob::rewardedLoads() const {
    return context_->rewardedLoads;
}
int SimulatedAdMob::rewardedShows() const {
    return context_->rewardedShows;
}
// This is the live list, not a copy: it follows later changes, but a reference to a single record
// may dangle once another banner is created.
const std::vector<SimulatedAdMob::BannerRecord>& SimulatedAdMob::banners() const {
    return context_->banners;
}

}  // namespace vendors
