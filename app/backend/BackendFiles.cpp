/*
 * Maps relative paths from requests to regular files below one root folder and reads them. A path
 * passes a check of its text first, is then resolved on the file system, and the result is
 * compared with the root before anything is opened. Each refusal and each failure gives the same
 * empty result.
 */
#include "app/backend/BackendFiles.h"

#include <algorithm>
#include <system_error>

#include "platform/services/BoundedFile.h"
#include "platform/services/Http.h"

namespace backend {

BackendFiles::BackendFiles(const std::filesystem::path& root) {
    std::error_code error;
    root_ = std::filesystem::weakly_canonical(std::filesystem::absolute(root, error), error);
    if (error) root_ = root.lexically_normal();
    // "/srv/content/" ends in an empty component that no file's path has in that place, so
    // IsInside would refuse every file.
    if (root_.has_parent_path() && root_.filename().empty()) root_ = root_.parent_path();
}

std::optional<std::filesystem::path> BackendFiles::Resolve(std::string_view relative) const {
    if (!IsSafeRelative(relative)) return std::nullopt;
    std::error_code error;
    // An absolute right-hand side would replace root_ in this join, so IsSafeRelative has to come
    // first.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(root_ / relative, error);
    if (error || !IsInside(resolved)) return std::nullopt;
    if (!std::filesystem::is_regular_file(resolved, error) || error) return std::nullopt;
    return resolved;
}

std::optional<std::string> BackendFiles::Read(std::string_view relative) const {
    const auto file = Resolve(relative);
    if (!file) return std::nullopt;
    // No client of ours takes a larger body; a file swapped for a FIFO since Resolve is refused too.
    std::string ignored;
    return services::BoundedFile::Read(*file, services::HttpLimits{}.maxBodyBytes, ignored);
}

bool BackendFiles::IsSafeRelative(std::string_view relative) {
    if (relative.empty() || relative.starts_with('/') || relative.ends_with('/')) return false;
    // Any two dots in a row are refused, so a file named "a..b.json" can't be served either.
    if (relative.find("..") != std::string_view::npos || relative.find("//") != std::string_view::npos) {
        return false;
    }
    return relative.find('\\') == std::string_view::npos && relative.find('\0') == std::string_view::npos;
}

bool BackendFiles::IsInside(const std::filesystem::path& resolved) const {
    // Component by component, so that a sibling folder whose name starts with the root's is outside.
    const auto [rootEnd, resolvedEnd] =
        std::mismatch(root_.begin(), root_.end(), resolved.begin(), resolved.end());
    // With root /srv/a, /srv/ab/x differs at the second name and is outside; the root itself is
    // refused too, since nothing follows it.
    return rootEnd == root_.end() && resolvedEnd != resolved.end();
}

}  // namespace backend
