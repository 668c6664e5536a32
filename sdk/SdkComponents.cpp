#include "sdk/SdkComponents.h"

#include "sdk/ads/MarloAdsManager.h"
#include "sdk/analytics/MarloAnalyticsManager.h"
#include "sdk/support/MarloLogsManager.h"

namespace sdk {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Add(MarloLogsManager::StaticType());
    registry.Add(MarloAdsManager::StaticType());
    registry.Add(MarloAnalyticsManager::StaticType());
}

}  // namespace sdk
