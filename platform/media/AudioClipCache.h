#pragma once
// The game's sounds by name, each decoded once from its folder (content/sounds/<name>.wav or
// .ogg). A name with no file, or a file that does not decode, is an error line naming the file
// and an empty clip (length 0) that plays nothing; the run goes on.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/media/AudioClip.h"
#include "platform/media/AudioDecoder.h"

namespace media {

class AudioClipCache {
  public:
    explicit AudioClipCache(std::filesystem::path folder, AudioLimits limits = {});

    std::shared_ptr<const AudioClip> Get(std::string_view name);
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::shared_ptr<const AudioClip> Load(const std::string& name) const;

    std::filesystem::path folder_;
    AudioLimits limits_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace media
