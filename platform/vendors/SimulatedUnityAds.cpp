/*
 * Requests are recorded first and answered through the listeners, either inside the call or later
 * from the ad scheduler. Load queues Settle, which puts the placement into ready_ or raises an
 * error; Show takes it out of ready_ again and queues the finish. The listeners are held as plain
 * pointers and not owned, so one must be removed before it is destroyed. The delayed callbacks
 * capture this, so they must not run after the object is gone.
 */
#include "platform/vendors/SimulatedUnityAds.h"

#include <algorithm>
#include <utility>

namespace vendors {

namespace {
constexpr const char* kDefaultPlacement = "video";
constexpr const char* kRewardedPlacement = "rewardedVideo";

// The switch has no default, so a compiler can warn when a new ending lacks a case. The last
// return covers a value outside the enumeration.
unityads::ShowResult ResultOf(NetworkBehaviour::Ending ending) {
    switch (ending) {
        case NetworkBehaviour::Ending::Reward:
            return unityads::ShowResult::Finished;
        case NetworkBehaviour::Ending::Skip:
            return unityads::ShowResult::Skipped;
        case NetworkBehaviour::Ending::Close:
            return unityads::ShowResult::Failed;
    }
    return unityads::ShowResult::Failed;
}
}  // namespace

SimulatedUnityAds::SimulatedUnityAds(AdScheduler& scheduler, NetworkBehaviour behaviour, AdDisplay& display)
    : SimulatedNetwork("Unity", scheduler, std::move(behaviour), display) {}

void SimulatedUnityAds::Initialize(const std::string& gameId, bool testMode) {
    MarkInitialised();
    gameId_ = gameId;
    testMode_ = testMode;
}

void SimulatedUnityAds::AddListener(unityads::Listener& listener) {
    // A listener added twice is still held once, so it hears each event once and a single
    // RemoveListener takes it out.
    if (std::ranges::find(listeners_, &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void SimulatedUnityAds::RemoveListener(unityads::Listener& listener) {
    std::erase(listeners_, &listener);
}

// A listener removed by an earlier one during the same event is not called.
template <class Call>
void SimulatedUnityAds::Raise(Call call) const {
    // Iterating over a copy lets a callback add or remove listeners without invalidating the loop.
    // A listener added during an event is not in the copy and first hears the next event.
    const auto snapshot = listeners_;
    for (unityads::Listener* listener : snapshot) {
        if (std::ranges::find(listeners_, listener) != listeners_.end()) call(*listener);
    }
}

void SimulatedUnityAds::Load(const std::string& placementId) {
    // Recorded before the check, so loadCount includes loads refused for want of Initialize.
    loadRequests_.push_back(placementId);
    if (!initialised()) {
        Raise([](unityads::Listener& l) { l.OnUnityAdsDidError("Unity Ads is not initialized"); });
        return;
    }
    // The placement is captured by value because the caller's string may be gone when the callback
    // runs.
    Later(behaviour().loadSeconds, [this, placementId] { Settle(placementId); });
}

void SimulatedUnityAds::Settle(const std::string& placementId) {
    if (behaviour().loads) {
        // Inserted before the event, so a listener can call Show from inside OnUnityAdsReady. As
        // ready_ is a set, two loads of "video" before a show still allow only one show.
        ready_.insert(placementId);
        Raise([&](unityads::Listener& l) { l.OnUnityAdsReady(placementId); });
    } else {
        const std::string message = behaviour().failMessage + " (" + placementId + ")";
        Raise([&](unityads::Listener& l) { l.OnUnityAdsDidError(message); });
    }
}

bool SimulatedUnityAds::IsReady(const std::string& placementId) const {
    return ready_.contains(placementId);
}

void SimulatedUnityAds::Show() {
    ++defaultShows_;
    Show(kDefaultPlacement);
}

void SimulatedUnityAds::Show(const std::string& placementId) {
    showRequests_.push_back(placementId);
    // erase returns 1 or 0, so one call both tests readiness and uses the placement up. A second
    // Show without a new load gets 0 and takes the error path.
    if (ready_.erase(placementId) == 0) {
        const std::string message = "Placement " + placementId + " is not ready";
        Raise([&](unityads::Listener& l) { l.OnUnityAdsDidError(message); });
        return;
    }
    // The result is fixed when the show begins and travels with the finish callback.
    const unityads::ShowResult result = ResultOf(behaviour().ending);
    PresentFullScreen(placementId == kRewardedPlacement ? "rewarded" : "interstitial",
                      [this, placementId, result] {
                          Raise([&](unityads::Listener& l) { l.OnUnityAdsDidFinish(placementId, result); });
                      });
    Raise([&](unityads::Listener& l) { l.OnUnityAdsDidStart(placementId); });
}

int SimulatedUnityAds::loadCount(const std::string& placementId) const {
    return static_cast<int>(std::ranges::count(loadRequests_, placementId));
}

int SimulatedUnityAds::showCount(const std::string& placementId) const {
    return static_cast<int>(std::ranges::count(showRequests_, placementId));
}

}  // namespace vendors
