#pragma once
// Unity Ads without a phone: loads settle and shown placements finish on the ad scheduler, as the
// network's behaviour says, and a shown placement is put on the ad display. It keeps a record of
// what the game asked of it, for tests.
//
// A load settles loadSeconds later: the placement is ready (OnUnityAdsReady) or the load failed
// (OnUnityAdsDidError(failMessage + " (" + placement + ")")). A load before Initialize fails at once
// with "Unity Ads is not initialized". A show of a ready placement uses it up (IsReady turns false)
// and raises OnUnityAdsDidStart at once; adSeconds later OnUnityAdsDidFinish with the behaviour's
// ending: reward is Finished, skip is Skipped, close (the player left the ad early) is Failed. Every
// placement ends so, "video" as well. A show of a placement that is not ready raises
// OnUnityAdsDidError("Placement <placement> is not ready") at once, as the real SDK reports it,
// and no finish. The default placement is "video"; "rewardedVideo" shows as a rewarded ad.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/vendors/SimulatedNetwork.h"
#include "platform/vendors/UnityAds.h"

namespace vendors {

class SimulatedUnityAds final : public unityads::UnityAds, private SimulatedNetwork {
  public:
    SimulatedUnityAds(AdScheduler& scheduler, NetworkBehaviour behaviour, AdDisplay& display);

    void Initialize(const std::string& gameId, bool testMode) override;
    void AddListener(unityads::Listener& listener) override;
    void RemoveListener(unityads::Listener& listener) override;
    void Load(const std::string& placementId) override;
    bool IsReady(const std::string& placementId) const override;
    void Show() override;
    void Show(const std::string& placementId) override;

    using SimulatedNetwork::initialised;
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    std::size_t listenerCount() const { return listeners_.size(); }
    // Placements in the order loads and shows were asked for; a default show counts as "video".
    const std::vector<std::string>& loadRequests() const { return loadRequests_; }
    const std::vector<std::string>& showRequests() const { return showRequests_; }
    int loadCount(const std::string& placementId) const;
    int showCount(const std::string& placementId) const;
    int defaultShows() const { return defaultShows_; }  // shows asked for without a placement

  private:
    template <class Call>
    void Raise(Call call) const;
    void Settle(const std::string& placementId);

    std::string gameId_;
    bool testMode_ = false;
    std::vector<unityads::Listener*> listeners_;
    std::set<std::string, std::less<>> ready_;
    std::vector<std::string> loadRequests_;
    std::vector<std::string> showRequests_;
    int defaultShows_ = 0;
};

}  // namespace vendors
