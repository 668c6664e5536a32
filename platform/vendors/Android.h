#pragma once
// The bridge to the Android side: the current activity and its application context, and the
// maker's native popup plugin, which shows a message in an alert box over the game and returns
// at once.
#include <string>

namespace vendors::android {

struct Context {
    std::string packageName;
};

class Activity {
  public:
    explicit Activity(std::string packageName) : context_{std::move(packageName)} {}
    const Context& getApplicationContext() const { return context_; }

  private:
    Context context_;
};

}  // namespace vendors::android

namespace vendors::marlo {

// The maker's plugin object; each call makes a fresh one.
class MarloNativePopup {
  public:
    MarloNativePopup();
    void showAlertBox(const android::Context& context, const std::string& message);
};

}  // namespace vendors::marlo
