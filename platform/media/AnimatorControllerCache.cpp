/*
 * Loads animator controllers by name from one folder and keeps each result for the cache's
 * lifetime. Get answers from the map and calls Load only on a miss; Load checks the name, the file
 * and its size before it hands the text to the parser.
 */
#include "platform/media/AnimatorControllerCache.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/services/PlainName.h"
#include "platform/services/Services.h"

namespace media {
namespace {

// Controllers are far smaller; a bigger file is a mistake, refused before it is read.
constexpr uintmax_t kMaxFileBytes = 1u << 20;

}  // namespace

AnimatorControllerCache::AnimatorControllerCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

// Failures are stored as well: a bad name gets its empty controller and error line once, and later
// calls return the same object without touching the disk.
std::shared_ptr<const AnimatorController> AnimatorControllerCache::Get(std::string_view name) {
    if (auto found = controllers_.find(name); found != controllers_.end()) return found->second;
    std::string key(name);
    auto controller = Load(key);
    controllers_.emplace(std::move(key), controller);
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorControllerCache::Load(const std::string& name) const {
    // Checked before the name becomes part of a path.
    if (!services::IsPlainName(name)) {
        services::LogError("animator: '" + name + "' is not the name of a controller in " + folder_.string());
        return AnimatorController::Empty(name);
    }
    const std::filesystem::path path = folder_ / (name + ".json");
    // The error_code overloads report file system failures through the variable instead of
    // throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        services::LogError("animator: " + path.string() + ": no such file");
        return AnimatorController::Empty(name);
    }
    const auto size = std::filesystem::file_size(path, error);
    // A file of exactly 1048576 bytes still passes.
    if (error || size > kMaxFileBytes) {
        services::LogError("animator: " + path.string() + ": too large or unreadable");
        return AnimatorController::Empty(name);
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return AnimatorController::Parse(name, text.str(), path.string());
}

}  // namespace media
