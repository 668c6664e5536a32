#pragma once
// The alert boxes on screen, where the native popup plugin's messages go without a phone: in a
// window they are drawn over the game with an OK button; headless each is logged
// ("NativeAlert: <message>") and recorded.
#include <string>
#include <vector>

namespace vendors::android {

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
