#include "platform/vendors/SimulatedUnityAds.h"

#include <algorithm>
#include <set>
#include <utility>

namespace vendors {

namespace {
constexpr const char* kNetwork = "Unity";
constexpr const char* kDefaultPlacement = "video";
constexpr const char* kRewardedPlacement = "rewardedVideo";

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

struct SimulatedUnityAds::State {
    State(AdScheduler& scheduler, NetworkBehaviour behaviour, AdDisplay& display)
        : scheduler(scheduler), behaviour(std::move(behaviour)), display(display) {}

    AdScheduler& scheduler;
    NetworkBehaviour behaviour;
    AdDisplay& display;

    bool initialized = false;
    std::string gameId;
    bool testMode = false;
    std::vector<unityads::Listener*> listeners;
    std::set<std::string, std::less<>> ready;
    std::vector<std::string> loadRequests;
    std::vector<std::string> showRequests;
    int defaultShows = 0;

    // A listener removed by an earlier one during the same event is not called.
    template <class Call>
    void Raise(Call call) const {
        const auto snapshot = listeners;
        for (unityads::Listener* listener : snapshot) {
            if (std::ranges::find(listeners, listener) != listeners.end()) call(*listener);
        }
    }

    void Settle(const std::string& placementId) {
        if (behaviour.loads) {
            ready.insert(placementId);
            Raise([&](unityads::Listener& l) { l.OnUnityAdsReady(placementId); });
        } else {
            const std::string message = behaviour.failMessage + " (" + placementId + ")";
            Raise([&](unityads::Listener& l) { l.OnUnityAdsDidError(message); });
        }
    }

    void Finish(const std::string& placementId, unityads::ShowResult result) const {
        Raise([&](unityads::Listener& l) { l.OnUnityAdsDidFinish(placementId, result); });
    }
};

SimulatedUnityAds::SimulatedUnityAds(AdScheduler& scheduler, NetworkBehaviour behaviour, AdDisplay& display)
    : state_(std::make_shared<State>(scheduler, std::move(behaviour), display)) {}

void SimulatedUnityAds::Initialize(const std::string& gameId, bool testMode) {
    state_->initialized = true;
    state_->gameId = gameId;
    state_->testMode = testMode;
}

void SimulatedUnityAds::AddListener(unityads::Listener& listener) {
    if (std::ranges::find(state_->listeners, &listener) == state_->listeners.end()) {
        state_->listeners.push_back(&listener);
    }
}

void SimulatedUnityAds::RemoveListener(unityads::Listener& listener) {
    std::erase(state_->listeners, &listener);
}

void SimulatedUnityAds::Load(const std::string& placementId) {
    state_->loadRequests.push_back(placementId);
    if (!state_->initialized) {
        state_->Raise([](unityads::Listener& l) { l.OnUnityAdsDidError("Unity Ads is not initialized"); });
        return;
    }
    std::weak_ptr<State> weak = state_;
    state_->scheduler.After(state_->behaviour.loadSeconds, [weak, placementId] {
        if (const auto state = weak.lock()) state->Settle(placementId);
    });
}

bool SimulatedUnityAds::IsReady(const std::string& placementId) const {
    return state_->ready.contains(placementId);
}

void SimulatedUnityAds::Show() {
    ++state_->defaultShows;
    Show(kDefaultPlacement);
}

void SimulatedUnityAds::Show(const std::string& placementId) {
    state_->showRequests.push_back(placementId);
    if (state_->ready.erase(placementId) == 0) {
        const std::string message = "Placement " + placementId + " is not ready";
        state_->Raise([&](unityads::Listener& l) { l.OnUnityAdsDidError(message); });
        return;
    }
    AdDisplay& display = state_->display;
    display.shown.push_back({kNetwork, placementId == kRewardedPlacement ? "rewarded" : "interstitial",
                             state_->scheduler.now() + state_->behaviour.adSeconds});
    display.fullScreenUp = true;
    std::weak_ptr<State> weak = state_;
    const unityads::ShowResult result = ResultOf(state_->behaviour.ending);
    state_->scheduler.After(state_->behaviour.adSeconds, [weak, &display, placementId, result] {
        // Down first: whatever a listener shows next must not be taken down with it.
        display.fullScreenUp = false;
        if (const auto state = weak.lock()) state->Finish(placementId, result);
    });
    state_->Raise([&](unityads::Listener& l) { l.OnUnityAdsDidStart(placementId); });
}

bool SimulatedUnityAds::initialized() const {
    return state_->initialized;
}
const std::string& SimulatedUnityAds::gameId() const {
    return state_->gameId;
}
bool SimulatedUnityAds::testMode() const {
    return state_->testMode;
}
std::size_t SimulatedUnityAds::listenerCount() const {
    return state_->listeners.size();
}
const std::vector<std::string>& SimulatedUnityAds::loadRequests() const {
    return state_->loadRequests;
}
const std::vector<std::string>& SimulatedUnityAds::showRequests() const {
    return state_->showRequests;
}

int SimulatedUnityAds::loadCount(const std::string& placementId) const {
    return static_cast<int>(std::ranges::count(state_->loadRequests, placementId));
}

int SimulatedUnityAds::showCount(const std::string& placementId) const {
    return static_cast<int>(std::ranges::count(state_->showRequests, placementId));
}

int SimulatedUnityAds::defaultShows() const {
    return state_->defaultShows;
}

}  // namespace vendors
