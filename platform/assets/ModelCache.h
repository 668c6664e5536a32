#pragma once
// The game's models by path under one folder (content/models/), each loaded once however many
// objects use it. A path that leaves the folder, a missing file, or a model the decoder refuses is
// an error line naming the file and an empty model; the run goes on.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/Model.h"
#include "platform/assets/ModelDecoder.h"

namespace assets {

class ModelCache {
  public:
    explicit ModelCache(std::filesystem::path folder, ModelLimits limits = {});

    // `path` is relative to the folder, e.g. "cat/cat.glb".
    std::shared_ptr<const Model> Get(std::string_view path);
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::shared_ptr<const Model> Load(const std::string& path) const;

    std::filesystem::path folder_;
    ModelLimits limits_;
    std::map<std::string, std::shared_ptr<const Model>, std::less<>> models_;
};

}  // namespace assets
