#pragma once
// The vendor SDKs of the running app, wired by the composition root (or a test) like the services.
#include "platform/services/ScopedRegistry.h"
#include "platform/vendors/AdMob.h"
#include "platform/vendors/AlertBoxes.h"
#include "platform/vendors/Android.h"
#include "platform/vendors/AppLovin.h"
#include "platform/vendors/EngineAnalytics.h"
#include "platform/vendors/Flurry.h"
#include "platform/vendors/IronSource.h"
#include "platform/vendors/UnityAds.h"

namespace vendors {

struct VendorSet {
    static constexpr const char* kRegistry = "vendors";
    Flurry* flurry = nullptr;
    EngineAnalytics* engineAnalytics = nullptr;
    admob::MobileAds* admob = nullptr;
    unityads::UnityAds* unityAds = nullptr;
    ironsource::IronSource* ironSource = nullptr;
    applovin::AppLovin* appLovin = nullptr;
    android::Activity* activity = nullptr;  // null when the app runs without an activity
    android::AlertBoxes* alertBoxes = nullptr;
};

// Installs a set for its lifetime and restores the previous one after.
using ScopedVendors = services::ScopedRegistry<VendorSet>;

// Each accessor requires that its vendor was wired.
Flurry& GetFlurry();
EngineAnalytics& GetEngineAnalytics();
admob::MobileAds& GetAdMob();
unityads::UnityAds& GetUnityAds();
ironsource::IronSource& GetIronSource();
applovin::AppLovin& GetAppLovin();
android::AlertBoxes& GetAlertBoxes();
// The current activity, or null.
android::Activity* CurrentActivity();

}  // namespace vendors
