#include "platform/services/Resources.h"

#include "platform/services/BoundedFile.h"
#include "platform/services/Json.h"

namespace services {

namespace {

// A resource path names a file inside the folder: relative, and never climbing out of it.
bool IsInsideFolder(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    std::filesystem::path relative(path);
    if (relative.is_absolute() || relative.has_root_path()) return false;
    for (const auto& part : relative) {
        if (part == "..") return false;
    }
    return true;
}

// Resources are JSON documents and texts the size of one: a larger file is none.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::string ignored;
    return BoundedFile::Read(file, JsonLimits{}.maxBytes, ignored);
}

}  // namespace

FolderResources::FolderResources(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::string> FolderResources::LoadText(std::string_view path) const {
    if (!IsInsideFolder(path)) return std::nullopt;
    std::string name(path);
    if (auto json = ReadFile(root_ / (name + ".json"))) return json;
    return ReadFile(root_ / (name + ".txt"));
}

}  // namespace services
