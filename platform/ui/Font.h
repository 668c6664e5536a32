#pragma once
// The metrics of one font file at one pixel size, as text layout needs them: glyph advances,
// kerning, ascent, descent and line height, all in pixels (reference-canvas units for the UI).
// Each file and size is read once and shared. A file that cannot be read is reported and stands
// in as fixed-width metrics, so text still lays out (and shows) in a predictable way.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {

enum class FontStyle : int { Normal = 0, Bold = 1 };

class Font {
  public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    static std::shared_ptr<const Font> Load(const std::string& path, int pixelSize);
    // The game's own faces, from the folder set with UseFolder (content/fonts by default).
    static std::shared_ptr<const Font> OfStyle(FontStyle style, int pixelSize);
    static void UseFolder(std::string folder);

    float Advance(char32_t codepoint) const;
    float Kerning(char32_t left, char32_t right) const;  // added between the two glyphs
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // below the baseline, positive
    float lineHeight() const { return lineHeight_; }
    int pixelSize() const { return pixelSize_; }
    const std::string& path() const { return path_; }
    bool fallback() const { return impl_ == nullptr; }

    // The coverage bitmap of one glyph for an atlas, rows top to bottom; empty for the fallback.
    struct Glyph {
        int width = 0;
        int height = 0;
        int left = 0;  // from the pen position to the bitmap's left edge
        int top = 0;   // from the baseline up to the bitmap's top row
        std::vector<uint8_t> coverage;
    };
    Glyph Rasterise(char32_t codepoint) const;

  private:
    struct Impl;
    Font(std::string path, int pixelSize, std::unique_ptr<Impl> impl);

    std::string path_;
    int pixelSize_;
    std::unique_ptr<Impl> impl_;
    float ascent_;
    float descent_;
    float lineHeight_;
};

}  // namespace ui
