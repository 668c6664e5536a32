#include "platform/services/Resources.h"

#include <fstream>
#include <iterator>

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

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) return std::nullopt;
    return bytes;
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
