#include "platform/media/Animation.h"

#include <algorithm>

namespace media {

const engine::ComponentType& Animation::StaticType() {
    static const auto type =
        engine::TypeBuilder<Animation>("Animation").Field("clips", &Animation::clips).Build();
    return type;
}

bool Animation::Play(std::string_view clip) {
    if (std::find(clips.begin(), clips.end(), clip) == clips.end()) return false;
    playing_ = std::string(clip);
    ++playCount_;
    return true;
}

}  // namespace media
