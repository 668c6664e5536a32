// Draws the cross-promotion art of the dev backend: for every app listed in a catalogue
// (MoreApps.json), an icon (Icons/<package>.png, 128x128) and a full-screen portrait picture
// (Interstitials/<package>.jpg, 720x1280). Each app gets its own colours and pattern from a hash
// of its package name, so the pictures tell the apps apart on screen and stay the same from run
// to run.
//
//   pounce-make-art CROSSPROMOTION_DIR [--except PACKAGE]...
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/ImageDecoder.h"
#include "platform/services/Json.h"

namespace {

// Turns each package name in the catalogue into a fixed visual design and renders that design at
// two sizes. The name's hash picks the colours, stripes and disc position once, then every pixel
// is computed from that style, its position and the image size alone, so icon and picture share
// one look. Pixels go into an RGBA buffer, are encoded in memory and only then written out. The
// first failed write ends the run, leaving the files already written in place.
constexpr uint32_t kIconSize = 128;
constexpr uint32_t kPictureWidth = 720;
constexpr uint32_t kPictureHeight = 1280;
constexpr int kJpegQuality = 82;

struct Colour {
    double r = 0, g = 0, b = 0;  // 0..1
};

// At t = 0 this gives a, at t = 1 b. Nothing clamps t, so callers keep it within 0..1.
Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Hue is counted in turns and must not be negative, as it selects the sector index; whole turns
// drop out, so callers may add offsets that pass 1. Hue 0.5, saturation 0.6, value 1 gives h = 3,
// c = x = 0.6 and m = 0.4, hence (0.4, 1, 1).
Colour FromHsv(double hue, double saturation, double value) {
    const double h = std::fmod(hue, 1.0) * 6.0;
    const double c = value * saturation;
    const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    const double m = value - c;
    const int sector = static_cast<int>(h) % 6;
    const Colour sectors[6] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    const Colour base = sectors[sector];
    return {base.r + m, base.g + m, base.b + m};
}

// FNV-1a: stable across compilers and runs, unlike std::hash.
uint64_t HashOf(const std::string& text) {
    uint64_t hash = 1469598103934665603ull;
    // Unsigned bytes keep characters above 127 from sign-extending into the hash's upper bits.
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// What sets one app's art apart from another's.
struct Style {
    Colour top, bottom, accent, stripe;
    bool stripes = false;
    double circleX = 0.5, circleY = 0.5;  // centre, as fractions of the width and height
};

// Each trait reads its own bits: 0-15 hue, 16 stripes, 17-24 and 25-32 the centre. Changing a
// mask, shift or constant here redraws existing apps differently.
Style StyleOf(const std::string& package) {
    const uint64_t hash = HashOf(package);
    const double hue = static_cast<double>(hash & 0xffff) / 65536.0;
    Style style;
    style.top = FromHsv(hue, 0.75, 0.95);
    style.bottom = FromHsv(hue + 0.08, 0.9, 0.35);
    style.accent = FromHsv(hue + 0.5, 0.6, 1.0);
    style.stripe = FromHsv(hue + 0.04, 0.55, 0.75);
    style.stripes = ((hash >> 16) & 1) != 0;
    // The centre stays within 0.35..0.65, so a disc of radius 0.3 keeps at least a 5% margin from
    // the sides.
    style.circleX = 0.35 + 0.3 * static_cast<double>((hash >> 17) & 0xff) / 255.0;
    style.circleY = 0.35 + 0.3 * static_cast<double>((hash >> 25) & 0xff) / 255.0;
    return style;
}

// Smooth edge of a disc, so that the circle does not look jagged at icon size.
double Coverage(double distance, double radius) {
    // Fades over one pixel: 1 at half a pixel inside the radius, 0.5 on it, 0 at half a pixel
    // outside.
    return std::clamp(radius - distance + 0.5, 0.0, 1.0);
}

Colour PixelOf(const Style& style, double x, double y, double width, double height) {
    Colour colour = Mix(style.top, style.bottom, y / height);
    // x + y is constant along a diagonal, and even bands are tinted. On a 128-wide icon a band
    // spans 21.33, so a sum of 21 is tinted and 31 is not.
    if (style.stripes && static_cast<int>((x + y) / (width / 6.0)) % 2 == 0) {
        colour = Mix(colour, style.stripe, 0.35);
    }
    // Measuring by the shorter side keeps the disc round and in proportion: radius 38.4 on the
    // icon, 216 on the picture.
    const double unit = std::min(width, height);
    const double dx = x - style.circleX * width;
    const double dy = y - style.circleY * height;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Outer disc minus inner disc leaves 1 only between the two radii. It is blended last, to
    // darken the rim over the accent.
    const double ring = Coverage(distance, unit * 0.3) - Coverage(distance, unit * 0.24);
    colour = Mix(colour, style.accent, Coverage(distance, unit * 0.3) * 0.85);
    return Mix(colour, style.bottom, ring * 0.6);
}

services::DecodedImage Draw(const Style& style, uint32_t width, uint32_t height) {
    services::DecodedImage image;
    image.width = width;
    image.height = height;
    // Widening before multiplying keeps the byte count out of 32-bit arithmetic.
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Adding 0.5 samples the pixel's centre.
            const Colour colour = PixelOf(style, x + 0.5, y + 0.5, width, height);
            uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            pixel[0] = static_cast<uint8_t>(std::lround(std::clamp(colour.r, 0.0, 1.0) * 255));
            pixel[1] = static_cast<uint8_t>(std::lround(std::clamp(colour.g, 0.0, 1.0) * 255));
            pixel[2] = static_cast<uint8_t>(std::lround(std::clamp(colour.b, 0.0, 1.0) * 255));
            pixel[3] = 255;
        }
    }
    return image;
}

// Creates missing parent folders and replaces an existing file. Failing to create a folder throws
// instead of returning false.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Every package named under any group of the catalogue, once, in first-seen order.
bool ReadPackages(const std::filesystem::path& catalogue, std::vector<std::string>& packages) {
    std::ifstream in(catalogue, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto document = services::JsonValue::Parse(text.str());
    // A file that could not be opened leaves the stream failed, which is caught here after
    // parsing.
    if (!in || !document || !document->IsObject()) return false;
    for (const auto& [group, list] : document->Members()) {
        for (const auto& item : list.Items()) {
            const auto package = item.AsString();
            // A package listed in two groups is kept once; entries without a string value are
            // passed over.
            if (package && std::find(packages.begin(), packages.end(), *package) == packages.end()) {
                packages.push_back(*package);
            }
        }
    }
    // A catalogue without packages still succeeds, and main then draws nothing.
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: pounce-make-art CROSSPROMOTION_DIR [--except PACKAGE]...\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::set<std::string> skipped;
    for (int i = 2; i < argc; ++i) {
        // Rejecting a trailing --except here guarantees that the argument read below exists.
        if (std::string(argv[i]) != "--except" || i + 1 == argc) {
            std::fprintf(stderr, "pounce-make-art: unexpected argument %s\n", argv[i]);
            return 2;
        }
        skipped.insert(argv[++i]);
    }
    std::vector<std::string> packages;
    if (!ReadPackages(folder / "MoreApps.json", packages)) {
        std::fprintf(stderr, "pounce-make-art: %s holds no catalogue\n", (folder / "MoreApps.json").c_str());
        return 1;
    }
    for (const std::string& package : packages) {
        if (skipped.contains(package)) continue;
        const Style style = StyleOf(package);
        // The extension is appended as text because package names contain dots, and replacing an
        // extension would cut off their last part.
        const auto icon = folder / "Icons" / (package + ".png");
        const auto picture = folder / "Interstitials" / (package + ".jpg");
        // If the icon fails, the picture is not drawn at all.
        if (!WriteFile(icon, services::EncodePng(Draw(style, kIconSize, kIconSize))) ||
            !WriteFile(picture,
                       services::EncodeJpeg(Draw(style, kPictureWidth, kPictureHeight), kJpegQuality))) {
            std::fprintf(stderr, "pounce-make-art: cannot write the art of %s\n", package.c_str());
            return 1;
        }
        std::printf("%s\n%s\n", icon.c_str(), picture.c_str());
    }
    return 0;
}
