/*
 * Hands the SDK's component types to the engine's registry in one explicit call, with no
 * registration by static initialisers in this code.
 */
#include "sdk/SdkComponents.h"

#include "sdk/ads/MarloAdsManager.h"
#include "sdk/analytics/MarloAnalyticsManager.h"
#include "sdk/crosspromo/CrossPromoClientController.h"
#include "sdk/crosspromo/CrossPromoInterstitial.h"
#include "sdk/crosspromo/CrossPromotionServerController.h"
#include "sdk/demo/MarloSdkDemo.h"
#include "sdk/support/MarloAllPluginsDonotDestroy.h"
#include "sdk/support/MarloLogsManager.h"
#include "sdk/support/MarloNativePopupExample.h"

namespace sdk {

// The list is kept by hand: a new SDK component needs its header included above and its own Add
// line here, since nothing in this function discovers types.
void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Add(MarloLogsManager::StaticType());
    registry.Add(MarloAdsManager::StaticType());
    registry.Add(MarloAnalyticsManager::StaticType());
    registry.Add(CrossPromotionServerController::StaticType());
    registry.Add(CrossPromoClientController::StaticType());
    registry.Add(CrossPromoInterstitial::StaticType());
    registry.Add(MarloAllPluginsDonotDestroy::StaticType());
    registry.Add(MarloNativePopup_Example::StaticType());
    registry.Add(MarloSdkDemo::StaticType());
}

}  // namespace sdk
