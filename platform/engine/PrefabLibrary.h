#pragma once
// The prefabs a scene places, each read and parsed once however many times it is placed.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/Json.h"

namespace engine {

class PrefabLibrary {
  public:
    explicit PrefabLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The prefab's object from <folder>/<name>.json; null, with the reason in `error`, for a name
    // that is not plain or a file that cannot be read or holds no JSON object.
    const services::JsonValue* Find(const std::string& name, std::string& error);

  private:
    struct Entry {
        std::optional<services::JsonValue> object;
        std::string error;
    };

    std::filesystem::path folder_;
    std::map<std::string, Entry, std::less<>> loaded_;
};

}  // namespace engine
