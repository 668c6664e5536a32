/*
 * Loads font files through FreeType and answers layout's questions about them. Load reads the
 * bytes, opens a face on them and sets its size; the constructor then takes the line metrics from
 * that face, so the size has to be set first. When one of these steps fails, the Font is built
 * without an Impl, and the methods test for that before they touch FreeType.
 */
#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/EngineLog.h"

namespace ui {
namespace {

// Where fixed-width stand-in metrics put their glyphs, as fractions of the pixel size.
constexpr float kFallbackAdvance = 0.6f;
constexpr float kFallbackAscent = 0.8f;
constexpr float kFallbackDescent = 0.2f;

// FreeType gives these distances in 64ths of a pixel, so 96 becomes 1.5.
float FromFixed(FT_Pos value) {
    return static_cast<float>(value) / 64.0f;
}

std::string& Folder() {
    static std::string folder = "content/fonts";
    return folder;
}

using FontFile = std::shared_ptr<const std::vector<FT_Byte>>;

// A font file's bytes, read once and shared by every size made of it (FreeType would map the file
// again for each); null when it cannot be read. Called under Load's lock.
FontFile ReadFontFile(const std::string& path) {
    static std::map<std::string, FontFile> files;
    auto& slot = files[path];
    if (slot) return slot;
    // A failed read leaves the slot null, so the next size asked of this path tries the file
    // again.
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    slot = std::make_shared<const std::vector<FT_Byte>>(std::istreambuf_iterator<char>(in),
                                                        std::istreambuf_iterator<char>());
    return slot;
}

}  // namespace

struct Font::Impl {
    FontFile file;  // FreeType reads the face from it: it outlives the face
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Advances are asked for every character of every layout; FreeType loads a glyph to answer.
    mutable std::unordered_map<char32_t, float> advances;

    ~Impl() {
        // The face goes before the library that made it. This body runs before the members are
        // destroyed, so the file's bytes are still there while the face closes.
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

Font::Font(std::string path, int pixelSize, std::unique_ptr<Impl> impl)
    : path_(std::move(path)), pixelSize_(pixelSize), impl_(std::move(impl)) {
    const auto size = static_cast<float>(pixelSize_);
    if (impl_ == nullptr) {
        ascent_ = size * kFallbackAscent;
        descent_ = size * kFallbackDescent;
        lineHeight_ = ascent_ + descent_;
        return;
    }
    const FT_Size_Metrics& metrics = impl_->face->size->metrics;
    ascent_ = FromFixed(metrics.ascender);
    // FreeType's descender is negative below the baseline; the sign is turned to keep descent_
    // positive, so -256 gives 4 pixels.
    descent_ = -FromFixed(metrics.descender);
    lineHeight_ = FromFixed(metrics.height);
}

Font::~Font() = default;

std::shared_ptr<const Font> Font::Load(const std::string& path, int pixelSize) {
    static std::mutex mutex;
    // Held for the run, the stand-ins too, so a missing file is reported once, not every frame.
    static std::map<std::pair<std::string, int>, std::shared_ptr<const Font>> cache;
    // Clamped before the key is made, so sizes 0 and -3 share the entry of size 1.
    if (pixelSize < 1) pixelSize = 1;
    const std::lock_guard lock(mutex);
    auto& slot = cache[{path, pixelSize}];
    if (slot) return slot;
    auto impl = std::make_unique<Impl>();
    std::string failure;
    impl->file = ReadFontFile(path);
    // The chain stops at the first failure, so each step can count on the ones before it: no face
    // is opened on missing bytes, and no size is set without a face.
    if (FT_Init_FreeType(&impl->library) != 0) {
        failure = "FreeType did not start";
    } else if (impl->file == nullptr || impl->file->empty() ||
               FT_New_Memory_Face(impl->library, impl->file->data(), static_cast<FT_Long>(impl->file->size()),
                                  0, &impl->face) != 0) {
        failure = "not a font file it can read";
    } else if (FT_Set_Pixel_Sizes(impl->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        failure = "no size " + std::to_string(pixelSize);
    }
    if (!failure.empty()) {
        engine::LogEngineError("Font: '" + path + "': " + failure + "; using fixed-width metrics");
        // Closes whatever was opened and leaves the null that marks the fallback.
        impl.reset();
    }
    std::shared_ptr<const Font> font(new Font(path, pixelSize, std::move(impl)));
    slot = font;
    return font;
}

// Only later OfStyle calls see the new folder; it is part of the path Load caches by, so fonts
// from the old folder stay as they are.
void Font::UseFolder(std::string folder) {
    Folder() = std::move(folder);
}

std::shared_ptr<const Font> Font::OfStyle(FontStyle style, int pixelSize) {
    const char* file = style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    return Load(Folder() + "/" + file, pixelSize);
}

float Font::Advance(char32_t codepoint) const {
    if (impl_ == nullptr) return static_cast<float>(pixelSize_) * kFallbackAdvance;
    auto found = impl_->advances.find(codepoint);
    if (found != impl_->advances.end()) return found->second;
    float advance = 0.0f;
    // A character the font lacks loads its missing-glyph shape and gets that advance. A failed
    // load is remembered as 0 and not tried again.
    if (FT_Load_Char(impl_->face, codepoint, FT_LOAD_DEFAULT) == 0)
        advance = FromFixed(impl_->face->glyph->advance.x);
    impl_->advances.emplace(codepoint, advance);
    return advance;
}

float Font::Kerning(char32_t left, char32_t right) const {
    if (impl_ == nullptr || !FT_HAS_KERNING(impl_->face)) return 0.0f;
    FT_Vector delta{};
    const FT_UInt a = FT_Get_Char_Index(impl_->face, left);
    const FT_UInt b = FT_Get_Char_Index(impl_->face, right);
    if (FT_Get_Kerning(impl_->face, a, b, FT_KERNING_DEFAULT, &delta) != 0) return 0.0f;
    return FromFixed(delta.x);
}

// Loading with FT_LOAD_RENDER draws into the face's single glyph slot, which the next load
// overwrites, so the pixels are copied out here.
Font::Glyph Font::Rasterise(char32_t codepoint) const {
    Glyph glyph;
    if (impl_ == nullptr || FT_Load_Char(impl_->face, codepoint, FT_LOAD_RENDER) != 0) return glyph;
    const FT_GlyphSlot slot = impl_->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
    for (int row = 0; row < glyph.height; ++row)
        for (int column = 0; column < glyph.width; ++column)
            glyph.coverage[static_cast<size_t>(row) * glyph.width + column] =
                (bitmap.buffer[row * bitmap.pitch + column]);
    return glyph;
}

}  // namespace ui
