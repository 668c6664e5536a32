/*
 * Resolves a picture name to a shared sprite, loading the file only when no living sprite and no
 * earlier failure is on record. A lookup goes through the map entry first; a miss checks the name,
 * reads the file under a size limit, decodes it and wraps the pixels in a texture and sprite. Each
 * failing step logs its reason and yields null, which the entry then remembers.
 */
#include "platform/ui/PictureCache.h"

#include <variant>

#include "platform/services/BoundedFile.h"
#include "platform/services/PlainName.h"
#include "platform/services/Services.h"

namespace ui {
namespace {

// Folders and a file, each part a plain name, so no name reaches outside the pictures' folder.
bool IsPictureName(std::string_view name) {
    while (true) {
        const auto slash = name.find('/');
        // Without a slash, substr takes the whole rest, so the last part is checked as well before
        // the loop ends.
        if (!services::IsPlainName(name.substr(0, slash))) return false;
        if (slash == std::string_view::npos) return true;
        name.remove_prefix(slash + 1);
    }
}

}  // namespace

PictureCache::PictureCache(std::filesystem::path folder, services::ImageLimits limits)
    : folder_(std::move(folder)), limits_(limits) {}

std::shared_ptr<const Sprite> PictureCache::Get(std::string_view name) {
    auto found = sprites_.find(name);
    if (found == sprites_.end()) found = sprites_.emplace(std::string(name), Entry{}).first;
    Entry& entry = found->second;
    if (entry.failed) return nullptr;
    // The lock yields an owning pointer or null in one step, so a sprite found here cannot vanish
    // before it is returned.
    if (auto held = entry.sprite.lock()) return held;
    auto sprite = Load(found->first);
    entry.failed = sprite == nullptr;
    // The entry keeps a weak reference, so the pointer handed to the caller is what keeps the
    // sprite alive.
    entry.sprite = sprite;
    return sprite;
}

std::shared_ptr<const Sprite> PictureCache::Load(const std::string& name) const {
    if (!IsPictureName(name)) {
        services::LogError("pictures: '" + name + "' is not the name of a picture in " + folder_.string());
        return nullptr;
    }
    const std::filesystem::path path = folder_ / (name + ".png");
    // A compressed picture is never much larger than its pixels; past that the file is refused
    // before it is read.
    const std::size_t maxBytes = static_cast<std::size_t>(limits_.maxPixels) * 4 + (1u << 20);
    std::string error;
    // With a limit of 1,000,000 pixels, files up to 4,000,000 + 1,048,576 = 5,048,576 bytes are
    // accepted.
    const auto bytes = services::BoundedFile::Read(path, maxBytes, error);
    if (!bytes) {
        services::LogError("pictures: " + path.string() + ": " + error);
        return nullptr;
    }
    auto decoded = services::DecodeImage(*bytes, limits_);
    if (auto* reason = std::get_if<std::string>(&decoded)) {
        services::LogError("pictures: " + path.string() + " " + *reason);
        return nullptr;
    }
    auto& image = std::get<services::DecodedImage>(decoded);
    const auto width = static_cast<float>(image.width);
    const auto height = static_cast<float>(image.height);
    auto texture = std::make_shared<Texture2D>(image.width, image.height, std::move(image.rgba));
    texture->releaseAfterUpload = true;
    return Sprite::Create(std::move(texture), {0.0f, 0.0f, width, height}, {0.5f, 0.5f});
}

}  // namespace ui
