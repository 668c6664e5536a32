#pragma once
// The game's models by path under one folder (content/models/), each loaded once however many
// objects use it. A path that leaves the folder, a missing file, or a model the decoder refuses is
// an error line naming the file and an empty model; the run goes on.
//
// The cache keeps a model only while someone else holds it (a scene's renderers, animations,
// SceneModels): a model nobody holds any more is freed and loaded again when next asked for. A
// model that did not load is remembered, and not tried or reported again.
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

    // `path` is relative to the folder, e.g. "cat/cat.glb". A model that does not load is an
    // error line the first time it is asked for.
    std::shared_ptr<const Model> Get(std::string_view path);
    // The same, with no line: why the model did not load is in `error` (empty when it loaded),
    // every time it is asked for, for callers that name the model in lines of their own.
    std::shared_ptr<const Model> Get(std::string_view path, std::string& error);
    const std::filesystem::path& folder() const { return folder_; }

  private:
    struct Entry {
        std::weak_ptr<const Model> model;
        std::shared_ptr<const Model> empty;  // what a model that did not load gives, kept
        std::string error;
    };

    // The model, and `entry` pointed at its entry; `loaded` tells whether it was read now.
    std::shared_ptr<const Model> Find(std::string_view path, const Entry*& entry, bool& loaded);
    std::shared_ptr<const Model> Load(const std::string& path, std::string& error) const;

    std::filesystem::path folder_;
    ModelLimits limits_;
    std::map<std::string, Entry, std::less<>> models_;
};

}  // namespace assets
