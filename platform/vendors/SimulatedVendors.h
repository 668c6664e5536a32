#pragma once
// The phone SDKs the game and the SDK call, simulated, installed for the lifetime of this object:
// the analytics services, the four ad networks on one ad scheduler and one ad display, the
// Android activity and the alert boxes. Settings say how the ad networks behave.
#include "platform/services/AppInfo.h"
#include "platform/services/Settings.h"
#include "platform/vendors/AdScheduler.h"
#include "platform/vendors/AlertBoxes.h"
#include "platform/vendors/AnalyticsRecorder.h"
#include "platform/vendors/Android.h"
#include "platform/vendors/SimulatedAdMob.h"
#include "platform/vendors/SimulatedAppLovin.h"
#include "platform/vendors/SimulatedEngineAnalytics.h"
#include "platform/vendors/SimulatedFlurry.h"
#include "platform/vendors/SimulatedIronSource.h"
#include "platform/vendors/SimulatedNetwork.h"
#include "platform/vendors/SimulatedUnityAds.h"
#include "platform/vendors/Vendors.h"

namespace vendors {

class SimulatedVendors {
  public:
    SimulatedVendors(const services::Settings& settings, const services::AppInfo& app);
    SimulatedVendors(const SimulatedVendors&) = delete;
    SimulatedVendors& operator=(const SimulatedVendors&) = delete;

    // Pumped once a frame, on the unscaled frame clock.
    AdScheduler& adScheduler() { return adScheduler_; }
    const AdDisplay& adDisplay() const { return adDisplay_; }
    android::AlertBoxes& alertBoxes() { return alertBoxes_; }

  private:
    AnalyticsRecorder analytics_;
    SimulatedFlurry flurry_;
    SimulatedEngineAnalytics engineAnalytics_;
    AdScheduler adScheduler_;
    AdDisplay adDisplay_;
    SimulatedAdMob admob_;
    SimulatedUnityAds unityAds_;
    SimulatedIronSource ironSource_;
    SimulatedAppLovin appLovin_;
    android::Activity activity_;
    android::AlertBoxes alertBoxes_;
    VendorSet set_;
    ScopedVendors scope_;
};

}  // namespace vendors
