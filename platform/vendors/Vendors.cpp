/*
 * Looks each vendor up in the installed VendorSet through a pointer to the matching field. Nothing
 * is cached here, so each call goes back to the registry; a reference kept by a caller does not
 * follow a later change of set.
 */
#include "platform/vendors/Vendors.h"

namespace vendors {

Flurry& GetFlurry() {
    return ScopedVendors::Require(&VendorSet::flurry, "Flurry");
}
EngineAnalytics& GetEngineAnalytics() {
    return ScopedVendors::Require(&VendorSet::engineAnalytics, "the engine's analytics");
}

admob::MobileAds& GetAdMob() {
    return ScopedVendors::Require(&VendorSet::admob, "AdMob");
}
unityads::UnityAds& GetUnityAds() {
    return ScopedVendors::Require(&VendorSet::unityAds, "Unity Ads");
}
ironsource::IronSource& GetIronSource() {
    return ScopedVendors::Require(&VendorSet::ironSource, "IronSource");
}
applovin::AppLovin& GetAppLovin() {
    return ScopedVendors::Require(&VendorSet::appLovin, "AppLovin");
}
android::AlertBoxes& GetAlertBoxes() {
    return ScopedVendors::Require(&VendorSet::alertBoxes, "the alert boxes");
}
// Uses Find instead of Require because running without an activity is allowed; callers must test
// for null.
android::Activity* CurrentActivity() {
    return ScopedVendors::Find(&VendorSet::activity);
}

}  // namespace vendors
