#pragma once
// The UI's pictures for the running app, wired by the composition root (or a test) like the
// services: the cache a sprite field of a component loads its picture through, by name.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/FieldValue.h"
#include "platform/services/ScopedRegistry.h"
#include "platform/ui/PictureCache.h"
#include "platform/ui/Sprite.h"

namespace ui {

struct PictureSet {
    static constexpr const char* kRegistry = "pictures";
    PictureCache* pictures = nullptr;
};

// Installs a set for its lifetime and restores the previous one after.
using ScopedPictures = services::ScopedRegistry<PictureSet>;

// Requires that the cache was wired.
PictureCache& Pictures();

}  // namespace ui

namespace engine {

// A picture by name ("ui/button_play"); null leaves the field empty. A picture that does not load
// is a problem of the scene too, so --check-content counts it; the field stays empty.
template <>
struct FieldTraits<std::shared_ptr<const ui::Sprite>> {
    static constexpr std::string_view kKind = "picture name";
    static std::optional<std::string> Read(const FieldSource& s, std::shared_ptr<const ui::Sprite>& out) {
        out = nullptr;
        if (s.value.IsNull()) return std::nullopt;
        const auto name = s.value.AsString();
        if (!name) return "expected the name of a picture";
        out = ui::Pictures().Get(*name);
        if (!out) return "the picture '" + *name + "' does not load";
        return std::nullopt;
    }
};

// A picture by name for a field that draws it whole (a gun's icon on the HUD): the texture of the
// picture's sprite, read as a sprite field is.
template <>
struct FieldTraits<std::shared_ptr<const ui::Texture2D>> {
    static constexpr std::string_view kKind = "picture name";
    static std::optional<std::string> Read(const FieldSource& s, std::shared_ptr<const ui::Texture2D>& out) {
        std::shared_ptr<const ui::Sprite> sprite;
        auto error = FieldTraits<std::shared_ptr<const ui::Sprite>>::Read(s, sprite);
        out = sprite ? sprite->texture() : nullptr;
        return error;
    }
};

}  // namespace engine
