#pragma once
// The phone SDKs the game and the SDK call, simulated, installed for the lifetime of this object:
// the analytics services, the four ad networks on one ad scheduler and one ad display, the
// Android activity and the alert boxes. Settings say how the ad networks behave.
#include "platform/services/AppInfo.h"
#include "platform/services/Settings.h"
#include "platform/vendors/AdScheduler.h"
#include "platform/vendors/AnalyticsRecorder.h"
#include "platform/vendors/Android.h"
#include "platform/vendors/SimulatedAdMob.h"
#include "platform/vendors/SimulatedAppLovin.h"
#include "platform/vendors/SimulatedIronSource.h"
#include "platform/vendors/SimulatedNetwork.h"
#include "platform/vendors/SimulatedUnityAds.h"
#include "platform/vendors/Vendors.h"

namespace pounce {

class GameVendors {
  public:
    GameVendors(const services::Settings& settings, const services::AppInfo& app);
    GameVendors(const GameVendors&) = delete;
    GameVendors& operator=(const GameVendors&) = delete;

    // Pumped once a frame, on the unscaled frame clock.
    vendors::AdScheduler& adScheduler() { return adScheduler_; }
    const vendors::AdDisplay& adDisplay() const { return adDisplay_; }
    vendors::android::AlertBoxes& alertBoxes() { return alertBoxes_; }

  private:
    vendors::AnalyticsRecorder analytics_;
    vendors::SimulatedFlurry flurry_;
    vendors::SimulatedEngineAnalytics engineAnalytics_;
    vendors::AdScheduler adScheduler_;
    vendors::AdDisplay adDisplay_;
    vendors::SimulatedAdMob admob_;
    vendors::SimulatedUnityAds unityAds_;
    vendors::SimulatedIronSource ironSource_;
    vendors::SimulatedAppLovin appLovin_;
    vendors::android::Activity activity_;
    vendors::android::AlertBoxes alertBoxes_;
    vendors::VendorSet set_;
    vendors::ScopedVendors scope_;
};

}  // namespace pounce
