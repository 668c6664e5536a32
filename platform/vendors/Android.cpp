#include "platform/vendors/Android.h"

#include "platform/vendors/Vendors.h"

namespace vendors::marlo {

MarloNativePopup::MarloNativePopup() = default;

// Without a phone the message goes to the wired alert boxes.
void MarloNativePopup::showAlertBox(const android::Context& /*context*/, const std::string& message) {
    GetAlertBoxes().Show(message);
}

}  // namespace vendors::marlo
