#pragma once
// The native alert box over the game, through the maker's Android plugin. The call returns at
// once; the player dismisses the box.
#include <memory>
#include <string>

#include "platform/vendors/Android.h"

namespace MarloNativePopup {

// The platform-neutral entry.
class MarloNativeAlert {
  public:
    static void showAlertBox(const std::string& msg);
};

class MarloNativeAlertAndroid {
  public:
    // The plugin object of the last call.
    static std::shared_ptr<vendors::marlo::MarloNativePopup> marloPopup;
    // Without an activity (no Android side) it reports that on the error log and returns.
    static void showAlertBox(const std::string& msg);
};

}  // namespace MarloNativePopup
