/*
 * Shows a native alert by passing the message from the neutral entry to the Android class, which
 * needs a current activity.
 */
#include "sdk/support/MarloNativeAlert.h"

#include "platform/services/Services.h"
#include "platform/vendors/Vendors.h"

namespace MarloNativePopup {

std::shared_ptr<vendors::marlo::MarloNativePopup> MarloNativeAlertAndroid::marloPopup;

void MarloNativeAlert::showAlertBox(const std::string& msg) {
    MarloNativeAlertAndroid::showAlertBox(msg);
}

void MarloNativeAlertAndroid::showAlertBox(const std::string& msg) {
    const vendors::android::Activity* activity = vendors::CurrentActivity();
    if (activity == nullptr) {
        services::LogError("MarloNativeAlertAndroid: no activity to show the alert \"" + msg + "\"");
        return;
    }
    const vendors::android::Context& context = activity->getApplicationContext();
    // Each call makes a new plugin object and drops this class's hold on the previous one; a call
    // without an activity leaves the previous one in place.
    marloPopup = std::make_shared<vendors::marlo::MarloNativePopup>();
    marloPopup->showAlertBox(context, msg);
}

}  // namespace MarloNativePopup
