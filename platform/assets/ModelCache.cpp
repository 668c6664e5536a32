/*
 * Turns a path into a shared model: both Get calls go through Find, which answers from models_ or
 * has Load check the path, read the file and hand its bytes to DecodeModel. The entry's error text
 * carries the outcome: empty means the model loaded, and anything else makes Find keep the empty
 * model it got. models_ changes without a lock, so calls must not overlap between threads.
 */
#include "platform/assets/ModelCache.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <variant>

#include "platform/services/Services.h"

namespace assets {
namespace {

// A relative path of plain names: nothing absolute, no "..", so it stays under the folder.
bool StaysInside(std::string_view path) {
    const std::filesystem::path relative(path);
    if (path.empty() || relative.is_absolute() || relative.has_root_name() || path.back() == '/')
        return false;
    // Compares whole parts, so "a..b.glb" passes while "cat/../x.glb" does not.
    for (const auto& part : relative)
        if (part == ".." || part == "." || part.empty()) return false;
    return true;
}

std::shared_ptr<const Model> Empty(const std::string& path) {
    auto model = std::make_shared<Model>();
    model->name = path;
    return model;
}

}  // namespace

ModelCache::ModelCache(std::filesystem::path folder, ModelLimits limits)
    : folder_(std::move(folder)), limits_(limits) {}

std::shared_ptr<const Model> ModelCache::Get(std::string_view path) {
    const Entry* entry = nullptr;
    bool loaded = false;
    auto model = Find(path, entry, loaded);
    if (loaded && !entry->error.empty()) services::LogError(entry->error);
    return model;
}

std::shared_ptr<const Model> ModelCache::Get(std::string_view path, std::string& error) {
    const Entry* entry = nullptr;
    bool loaded = false;
    auto model = Find(path, entry, loaded);
    error = entry->error;
    return model;
}

std::shared_ptr<const Model> ModelCache::Find(std::string_view path, const Entry*& entry, bool& loaded) {
    auto found = models_.find(path);
    // Map nodes do not move, so the pointer given out through entry and the key passed to Load
    // stay valid when other paths are added.
    if (found == models_.end()) found = models_.emplace(std::string(path), Entry{}).first;
    Entry& at = found->second;
    entry = &at;
    if (at.empty) return at.empty;
    if (auto held = at.model.lock()) return held;
    loaded = true;
    auto model = Load(found->first, at.error);
    // A good model is held weakly and a failed one strongly. That strong pointer is what makes the
    // next call return at the first check above instead of reading the file again.
    if (at.error.empty()) {
        at.model = model;
    } else {
        at.empty = model;
    }
    return model;
}

std::shared_ptr<const Model> ModelCache::Load(const std::string& path, std::string& error) const {
    if (!StaysInside(path)) {
        error = "model: '" + path + "' is not a path inside " + folder_.string();
        return Empty(path);
    }
    const std::filesystem::path file = folder_ / path;
    std::error_code fileError;
    if (!std::filesystem::is_regular_file(file, fileError)) {
        error = "model: no model '" + path + "' in " + folder_.string();
        return Empty(path);
    }
    // The size is checked before the file is read: a huge one is refused, not loaded.
    const auto size = std::filesystem::file_size(file, fileError);
    if (fileError || size > limits_.maxFileBytes) {
        error = "model: " + file.string() + " is too large or unreadable";
        return Empty(path);
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The model's own folder goes along, so buffers and pictures it names are looked up beside it
    // and not in the cache's root.
    auto decoded = DecodeModel(bytes, file.parent_path(), limits_);
    if (auto* reason = std::get_if<std::string>(&decoded)) {
        error = "model: " + file.string() + " " + *reason;
        return Empty(path);
    }
    auto model = std::make_shared<Model>(std::move(std::get<Model>(decoded)));
    model->name = path;
    return model;
}

}  // namespace assets
