#pragma once
// The Unity Ads SDK as the ads manager uses it: placements loaded and shown by id, and a listener
// for their readiness, errors, starts and ends.
#include <string>

namespace vendors::unityads {

enum class ShowResult { Failed, Skipped, Finished };
const char* ToString(ShowResult result);  // "Failed", "Skipped", "Finished"

class Listener {
  public:
    virtual ~Listener() = default;
    virtual void OnUnityAdsReady(const std::string& placementId) = 0;
    virtual void OnUnityAdsDidError(const std::string& message) = 0;
    virtual void OnUnityAdsDidStart(const std::string& placementId) = 0;
    virtual void OnUnityAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

class UnityAds {
  public:
    virtual ~UnityAds() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual void AddListener(Listener& listener) = 0;
    virtual void RemoveListener(Listener& listener) = 0;
    virtual void Load(const std::string& placementId) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show() = 0;  // the default placement
    virtual void Show(const std::string& placementId) = 0;
};

}  // namespace vendors::unityads
