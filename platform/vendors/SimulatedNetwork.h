#pragma once
// What the simulated ad networks have in common: how one behaves, what the player sees of its
// ads, and the state and steps every one of them shares.
//
// How a simulated ad network behaves, from the settings vendors.<network>.*:
//   load          ok | fail                      (ok)
//   load_seconds  seconds until a load settles   (0.5)
//   fail_message  the failure's message          ("No fill")
//   show          reward | skip | close          (reward): what a shown rewarded ad ends with
//   ad_seconds    how long a shown ad stays up    (2)
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Settings.h"
#include "platform/vendors/AdScheduler.h"
#include "platform/vendors/BannerPlacement.h"

namespace vendors {

struct NetworkBehaviour {
    enum class Ending { Reward, Skip, Close };
    bool loads = true;
    double loadSeconds = 0.5;
    std::string failMessage = "No fill";
    Ending ending = Ending::Reward;
    double adSeconds = 2.0;

    // Reads vendors.<network>.*; unknown values keep the defaults.
    static NetworkBehaviour FromSettings(const services::Settings& settings, const std::string& network);
};

// What the player sees of an ad: in a window a full-screen test ad or a banner is drawn; headless
// they are recorded here.
struct AdDisplay {
    struct Shown {
        std::string network;
        std::string kind;  // "interstitial", "rewarded", "banner"
        // When the network takes it down, on the ad scheduler's clock (the unscaled frame clock),
        // so a window can count down to it.
        double closesAt = 0.0;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown;  // every full-screen ad, in order
    bool fullScreenUp = false;
    std::string bannerNetwork;  // the network whose banner is on screen, empty when none
    bool bannerVisible = false;
    BannerAsk bannerAsk;  // what the network on screen was asked for, in its own terms
};

// The common part of a simulated network: its clock, behaviour and screen, what it does later, a
// full-screen ad going up and down, its banner on the display, whether it was initialised, and
// the calls it ignored. Each network inherits it privately; AdMob keeps it in the context its ad
// handles share, as they may outlive the SDK object. The scheduler and the display must outlive it.
class SimulatedNetwork {
  public:
    // `network` names it on the display ("AdMob", "Unity", "IronSource", "AppLovin").
    SimulatedNetwork(std::string network, AdScheduler& scheduler, NetworkBehaviour behaviour,
                     AdDisplay& display);
    SimulatedNetwork(const SimulatedNetwork&) = delete;
    SimulatedNetwork& operator=(const SimulatedNetwork&) = delete;

    // For tests and the headless report.
    bool initialised() const { return initialised_; }
    const std::vector<std::string>& ignoredCalls() const { return ignoredCalls_; }  // by operation name

    const NetworkBehaviour& behaviour() const { return behaviour_; }
    AdDisplay& display() { return display_; }

    void MarkInitialised() { initialised_ = true; }
    // Keeps `operation` among the ignored calls.
    void Ignore(const char* operation);
    // Whether `operation` comes before the initialisation, which the SDK ignores; if so it is kept.
    bool IgnoredBeforeInit(const char* operation);
    // Whether a show can go ahead: the SDK was initialised and `ready` says an ad is loaded, which
    // the show uses up. Otherwise the show is ignored and kept.
    bool TakeReadyAd(bool& ready, const char* operation);

    // Runs `action` later unless this network is gone by then: the scheduler may outlive it.
    void Later(double delaySeconds, std::function<void()> action);

    // Puts a full-screen ad of `kind` ("interstitial", "rewarded") up; adSeconds later takes it
    // down and then runs `closed`, unless this network is gone by then. The ad goes down either
    // way: nothing else would take it off the screen.
    void PresentFullScreen(const char* kind, std::function<void()> closed = {});

    // Puts this network's banner on the display, shown or hidden, where it was asked to go.
    void PlaceBanner(bool visible, const BannerAsk& ask);
    // Shows or hides this network's banner where it already is.
    void PlaceBanner(bool visible);
    // Leaves the display without a banner.
    void ClearBanner();
    // Whether the banner on the display is this network's.
    bool OwnsBanner() const { return display_.bannerNetwork == network_; }

  private:
    std::string network_;
    AdScheduler& scheduler_;
    NetworkBehaviour behaviour_;
    AdDisplay& display_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool initialised_ = false;
    std::vector<std::string> ignoredCalls_;
};

}  // namespace vendors
