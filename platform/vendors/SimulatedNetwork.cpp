/*
 * Reads a network's behaviour from settings and supplies the steps the simulated networks share:
 * holding back calls until initialisation, delaying work on the scheduler and writing to the
 * display. Callbacks are tied to alive_, whose expiry tells them that the network is gone. The
 * display's single banner slot belongs to the network that placed a banner last.
 */
#include "platform/vendors/SimulatedNetwork.h"

#include <utility>

namespace vendors {

NetworkBehaviour NetworkBehaviour::FromSettings(const services::Settings& settings,
                                                const std::string& network) {
    NetworkBehaviour behaviour;
    const std::string prefix = "vendors." + network + ".";
    const std::string load = settings.GetString(prefix + "load", "ok");
    // Only the exact text "fail" turns loads off; a misspelt value leaves them on.
    behaviour.loads = load != "fail";
    behaviour.loadSeconds = settings.GetDouble(prefix + "load_seconds", behaviour.loadSeconds);
    behaviour.failMessage = settings.GetString(prefix + "fail_message", behaviour.failMessage);
    const std::string show = settings.GetString(prefix + "show", "reward");
    behaviour.ending = show == "skip" ? Ending::Skip : show == "close" ? Ending::Close : Ending::Reward;
    behaviour.adSeconds = settings.GetDouble(prefix + "ad_seconds", behaviour.adSeconds);
    return behaviour;
}

SimulatedNetwork::SimulatedNetwork(std::string network, AdScheduler& scheduler, NetworkBehaviour behaviour,
                                   AdDisplay& display)
    : network_(std::move(network)),
      scheduler_(scheduler),
      behaviour_(std::move(behaviour)),
      display_(display) {}

void SimulatedNetwork::Ignore(const char* operation) {
    ignoredCalls_.emplace_back(operation);
}

bool SimulatedNetwork::IgnoredBeforeInit(const char* operation) {
    if (initialised_) return false;
    Ignore(operation);
    return true;
}

bool SimulatedNetwork::TakeReadyAd(bool& ready, const char* operation) {
    if (IgnoredBeforeInit(operation)) return false;
    if (!ready) {
        Ignore(operation);
        return false;
    }
    // This clears the caller's own flag before anything is shown, so a second show needs another
    // load.
    ready = false;
    return true;
}

void SimulatedNetwork::Later(double delaySeconds, std::function<void()> action) {
    scheduler_.After(delaySeconds, std::move(action), alive_);
}

void SimulatedNetwork::PresentFullScreen(const char* kind, std::function<void()> closed) {
    // A show at clock time 10 with adSeconds of 2 gets a closesAt of 12.
    display_.shown.push_back({network_, kind, scheduler_.now() + behaviour_.adSeconds});
    display_.fullScreenUp = true;
    // Unlike Later, this gives the scheduler no token, so the takedown runs even after the network
    // is destroyed. The lambda therefore captures the display and a weak token instead of this.
    scheduler_.After(behaviour_.adSeconds, [&display = display_, alive = std::weak_ptr<const void>(alive_),
                                            closed = std::move(closed)] {
        // Down first: whatever `closed` shows next must not be taken down with it.
        display.fullScreenUp = false;
        if (closed && !alive.expired()) closed();
    });
}

void SimulatedNetwork::PlaceBanner(bool visible, const BannerAsk& ask) {
    PlaceBanner(visible);
    display_.bannerAsk = ask;
}

void SimulatedNetwork::PlaceBanner(bool visible) {
    display_.bannerNetwork = network_;
    display_.bannerVisible = visible;
}

void SimulatedNetwork::ClearBanner() {
    // bannerAsk keeps its last value, so it describes a banner only while bannerNetwork is not
    // empty.
    display_.bannerNetwork.clear();
    display_.bannerVisible = false;
}

}  // namespace vendors
