#pragma once
// The dev backend's folder. Requests name files in it by slash-separated relative paths, which
// come straight from the network: anything that could step outside the folder is refused before
// the file system is asked, and what the file system resolves (symbolic links included) must still
// lie inside the folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

class BackendFiles {
  public:
    explicit BackendFiles(const std::filesystem::path& root);

    const std::filesystem::path& Root() const { return root_; }

    // The regular file at `relative` inside the folder, or nothing when it is refused or absent.
    std::optional<std::filesystem::path> Resolve(std::string_view relative) const;
    std::optional<std::string> Read(std::string_view relative) const;

    // No "..", no leading slash, no empty component, no backslash, no NUL.
    static bool IsSafeRelative(std::string_view relative);

  private:
    bool IsInside(const std::filesystem::path& resolved) const;

    std::filesystem::path root_;  // canonical
};

}  // namespace backend
