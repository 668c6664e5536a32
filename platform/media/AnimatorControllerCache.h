#pragma once
// The game's animator controllers by name, each read once from its folder
// (content/animators/<name>.json). A name with no file, or a file that does not parse, is an
// error line naming the file and an empty controller; the run goes on.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/media/AnimatorController.h"

namespace media {

class AnimatorControllerCache {
  public:
    explicit AnimatorControllerCache(std::filesystem::path folder);

    std::shared_ptr<const AnimatorController> Get(std::string_view name);
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::shared_ptr<const AnimatorController> Load(const std::string& name) const;

    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

}  // namespace media
