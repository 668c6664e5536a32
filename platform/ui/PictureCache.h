#pragma once
// The UI's pictures by name, each decoded once from its folder: "ui/button_play" is
// <folder>/ui/button_play.png, shown whole with its pivot at its centre. Every field naming a
// picture holds the same sprite. A name that leaves the folder (absolute, "..", an empty part),
// a missing file or one that does not decode within the limits is one error line naming it and
// no sprite; the run goes on.
//
// The cache holds a picture only while something else does: one that no scene object uses any
// more (the menu's backgrounds while a level plays) is freed, and decoded again when it is next
// asked for. A picture that did not load is remembered, so it is not tried or reported again.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services/ImageDecoder.h"
#include "platform/ui/Sprite.h"

namespace ui {

class PictureCache {
  public:
    explicit PictureCache(std::filesystem::path folder, services::ImageLimits limits = {});

    // Null when the picture does not load; asked again, it is not tried again. Asked again
    // while the sprite is held, the same sprite.
    std::shared_ptr<const Sprite> Get(std::string_view name);
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::shared_ptr<const Sprite> Load(const std::string& name) const;

    std::filesystem::path folder_;
    services::ImageLimits limits_;
    struct Entry {
        std::weak_ptr<const Sprite> sprite;
        bool failed = false;
    };
    std::map<std::string, Entry, std::less<>> sprites_;
};

}  // namespace ui
