/*
 * Registers one operation, "showPopup", that shows a fixed test message. It calls the Android
 * class directly, not the platform-neutral entry, so the message takes the same path from there
 * on.
 */
#include "sdk/support/MarloNativePopupExample.h"

#include "sdk/support/MarloNativeAlert.h"

const engine::ComponentType& MarloNativePopup_Example::StaticType() {
    static const auto type = engine::TypeBuilder<MarloNativePopup_Example>("MarloNativePopup_Example")
                                 .Operation("showPopup", &MarloNativePopup_Example::showPopup)
                                 .Build();
    return type;
}

void MarloNativePopup_Example::showPopup() {
    MarloNativePopup::MarloNativeAlertAndroid::showAlertBox("This is a test message from the native popup.");
}
