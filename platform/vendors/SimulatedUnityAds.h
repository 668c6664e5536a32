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
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vendors/AdScheduler.h"
#include "platform/vendors/SimulatedNetwork.h"
#include "platform/vendors/UnityAds.h"

namespace vendors {

class SimulatedUnityAds final : public unityads::UnityAds {
  public:
    SimulatedUnityAds(AdScheduler& scheduler, NetworkBehaviour behaviour, AdDisplay& display);

    void Initialize(const std::string& gameId, bool testMode) override;
    void AddListener(unityads::Listener& listener) override;
    void RemoveListener(unityads::Listener& listener) override;
    void Load(const std::string& placementId) override;
    bool IsReady(const std::string& placementId) const override;
    void Show() override;
    void Show(const std::string& placementId) override;

    bool initialized() const;
    const std::string& gameId() const;
    bool testMode() const;
    std::size_t listenerCount() const;
    // Placements in the order loads and shows were asked for; a default show counts as "video".
    const std::vector<std::string>& loadRequests() const;
    const std::vector<std::string>& showRequests() const;
    int loadCount(const std::string& placementId) const;
    int showCount(const std::string& placementId) const;
    int defaultShows() const;  // shows asked for without a placement

    struct State;  // pending loads and shows hold it weakly, so the SDK may go first

  private:
    std::shared_ptr<State> state_;
};

}  // namespace vendors
