#include "platform/vendors/Android.h"

#include "platform/services/Services.h"
#include "platform/vendors/Vendors.h"

namespace vendors::android {

void AlertBoxes::Show(const std::string& message) {
    open_.push_back(message);
    shown_.push_back(message);
    services::LogInfo("NativeAlert: " + message);
}

void AlertBoxes::DismissTop() {
    if (!open_.empty()) open_.pop_back();
}

}  // namespace vendors::android

namespace vendors::marlo {

MarloNativePopup::MarloNativePopup() = default;

void MarloNativePopup::showAlertBox(const android::Context& /*context*/, const std::string& message) {
    GetAlertBoxes().Show(message);
}

}  // namespace vendors::marlo
