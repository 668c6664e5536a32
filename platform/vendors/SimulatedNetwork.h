#pragma once
// How a simulated ad network behaves, from the settings vendors.<network>.*:
//   load          ok | fail                      (ok)
//   load_seconds  seconds until a load settles   (0.5)
//   fail_message  the failure's message          ("No fill")
//   show          reward | skip | close          (reward): what a shown rewarded ad ends with
//   ad_seconds    how long a shown ad stays up    (2)
#include <string>
#include <vector>

#include "platform/services/Settings.h"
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
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown;  // every full-screen ad, in order
    bool fullScreenUp = false;
    std::string bannerNetwork;  // the network whose banner is on screen, empty when none
    bool bannerVisible = false;
    BannerAsk bannerAsk;  // what the network on screen was asked for, in its own terms
};

}  // namespace vendors
