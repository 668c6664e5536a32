#pragma once
// Text resources that ship with the app, loaded by path without extension (for example "AdsData").
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace services {

class Resources {
  public:
    virtual ~Resources() = default;
    // The resource's text, or nothing when no resource has that path.
    virtual std::optional<std::string> LoadText(std::string_view path) const = 0;
};

// Resources from a folder: "AdsData" is <root>/AdsData.json, else <root>/AdsData.txt.
// Paths that are absolute or climb out of the folder name no resource.
class FolderResources final : public Resources {
  public:
    explicit FolderResources(std::filesystem::path root);
    std::optional<std::string> LoadText(std::string_view path) const override;

  private:
    std::filesystem::path root_;
};

}  // namespace services
