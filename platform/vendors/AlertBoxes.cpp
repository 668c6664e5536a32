/*
 * Keeps messages in two lists: dismissing takes the newest off the open one, while the shown one
 * only grows.
 */
#include "platform/vendors/AlertBoxes.h"

#include "platform/services/Services.h"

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
