#include "platform/vendors/Vendors.h"

#include <cstdio>
#include <cstdlib>

namespace vendors {
namespace {

VendorSet* installed = nullptr;

template <class T>
T& Require(T* vendor, const char* what) {
    if (vendor == nullptr) {
        // A wiring mistake of the composition root or a test, never a runtime condition.
        std::fprintf(stderr, "vendors: %s was used but is not wired\n", what);
        std::abort();
    }
    return *vendor;
}

}  // namespace

ScopedVendors::ScopedVendors(VendorSet& set) : previous_(installed) {
    installed = &set;
}
ScopedVendors::~ScopedVendors() {
    installed = previous_;
}

Flurry& GetFlurry() {
    return Require(installed ? installed->flurry : nullptr, "Flurry");
}
EngineAnalytics& GetEngineAnalytics() {
    return Require(installed ? installed->engineAnalytics : nullptr, "the engine's analytics");
}

admob::MobileAds& GetAdMob() {
    return Require(installed ? installed->admob : nullptr, "AdMob");
}
unityads::UnityAds& GetUnityAds() {
    return Require(installed ? installed->unityAds : nullptr, "Unity Ads");
}
ironsource::IronSource& GetIronSource() {
    return Require(installed ? installed->ironSource : nullptr, "IronSource");
}
applovin::AppLovin& GetAppLovin() {
    return Require(installed ? installed->appLovin : nullptr, "AppLovin");
}
android::AlertBoxes& GetAlertBoxes() {
    return Require(installed ? installed->alertBoxes : nullptr, "the alert boxes");
}
android::Activity* CurrentActivity() {
    return installed ? installed->activity : nullptr;
}

}  // namespace vendors
