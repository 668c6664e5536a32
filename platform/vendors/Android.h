#pragma once
// The bridge to the Android side: the current activity and its application context, and the
// maker's native popup plugin, which shows a message in an alert box over the game and returns
// at once.
#include <string>
#include <vector>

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

// The alert boxes on screen: in a window they are drawn over the game with an OK button; headless
// each is logged ("NativeAlert: <message>") and recorded.
class AlertBoxes {
  public:
    void Show(const std::string& message);
    void DismissTop();
    const std::vector<std::string>& open() const { return open_; }    // bottom to top
    const std::vector<std::string>& shown() const { return shown_; }  // every message, in order

  private:
    std::vector<std::string> open_;
    std::vector<std::string> shown_;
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
