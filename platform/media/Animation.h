#pragma once
// Legacy animation: named clips on an object, played by name.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace media {

class Animation : public engine::Component {
    POUNCE_COMPONENT(Animation)

  public:
    std::vector<std::string> clips;  // the clip names, authored

    // Starts the clip from its beginning; false when the object has no clip of that name.
    bool Play(std::string_view clip);
    const std::string& playing() const { return playing_; }
    int playCount() const { return playCount_; }

  private:
    std::string playing_;
    int playCount_ = 0;
};

}  // namespace media
