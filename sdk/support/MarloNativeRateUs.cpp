/*
 * Builds an Android market: link from the running app's package id and opens it.
 */
#include "sdk/support/MarloNativeRateUs.h"

#include "platform/services/Services.h"

void MarloNativeRateUs::openNativeRateUs() {
    services::Urls().Open("market://details?id=" + services::App().packageId);
}
