/*
 * Builds the simulated SDKs and publishes their addresses as one VendorSet for as long as the
 * object lives.
 */
#include "platform/vendors/SimulatedVendors.h"

namespace vendors {
namespace {

NetworkBehaviour Behaviour(const services::Settings& settings, const char* network) {
    return NetworkBehaviour::FromSettings(settings, network);
}

}  // namespace

// Members are initialised in the header's order: the scheduler and display before the networks
// that refer to them, set_ after everything it points to, scope_ last. Destruction runs in
// reverse, so the set is withdrawn before any SDK in it dies.
SimulatedVendors::SimulatedVendors(const services::Settings& settings, const services::AppInfo& app)
    : analytics_(settings.Get("analytics.events_file")),
      flurry_(analytics_),
      engineAnalytics_(analytics_),
      admob_(adScheduler_, Behaviour(settings, "admob"), adDisplay_),
      unityAds_(adScheduler_, Behaviour(settings, "unity"), adDisplay_),
      ironSource_(adScheduler_, Behaviour(settings, "ironsource"), adDisplay_),
      appLovin_(adScheduler_, Behaviour(settings, "applovin"), adDisplay_,
                &SimulatedAppLovin::SendToSceneObject),
      activity_(app.packageId),
      set_{&flurry_,     &engineAnalytics_, &admob_,    &unityAds_,
           &ironSource_, &appLovin_,        &activity_, &alertBoxes_},
      scope_(set_) {}

}  // namespace vendors
