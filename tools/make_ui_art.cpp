// Draws the UI's pictures (content/textures/ui/*.png): buttons, panels, icons, bars, the on-screen
// controls, the menus' backgrounds and the splash. Every shape is a signed distance in pixels,
// filled with an edge one pixel wide, so edges are smooth at any size; colours are mixed in
// premultiplied alpha and written as straight RGBA. Nothing is random but a fixed hash, so the
// same build draws the same bytes.
//
//   pounce-make-ui-art OUTPUT_DIR
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/ImageDecoder.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Channels run from 0 to 1. The type does not say whether colour is straight or premultiplied:
// paints and helper functions use straight values, while Picture keeps premultiplied ones and
// converts in Blend and Straight. The default alpha is 1, so a default Rgba is opaque black, not
// transparent.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

// Takes 0xRRGGBB; alpha comes apart, and bits above the low 24 are ignored. Hex(0xffc61a) gives r
// = 1.0, g = 198/255 = 0.776, b = 26/255 = 0.102.
Rgba Hex(uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

// The clamp lets gradients hold their end colours outside their span, so callers may pass a t
// below 0 or above 1. Alpha is mixed like the other channels.
Rgba Mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A factor above 1 lightens. Each channel is capped at 1 on its own, so a bright colour can shift
// in hue as it saturates. Alpha is left as it was.
Rgba Shade(Rgba c, float factor) {
    return {std::min(1.0f, c.r * factor), std::min(1.0f, c.g * factor), std::min(1.0f, c.b * factor), c.a};
}

Rgba WithAlpha(Rgba c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

// Eases from 0 at edge0 to 1 at edge1 with zero slope at both ends. The two edges must differ, as
// their difference is the divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A signed distance in pixels: negative inside. Paints give a straight colour at a point.
using Sdf = std::function<float(float, float)>;
using Paint = std::function<Rgba(float, float)>;

Paint Solid(Rgba c) {
    return [c](float, float) { return c; };
}

// y grows downward, so y0 is the upper line. Above y0 the paint stays `top` and below y1 it stays
// `bottom`, through Mix's clamp; y0 and y1 must differ. Values are captured by copy because the
// paint is called after this function has returned.
Paint Vertical(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](float, float y) { return Mix(top, bottom, (y - y0) / (y1 - y0)); };
}

// A canvas that layers are blended onto in drawing order, so whatever is painted later lies on
// top. Pixels are stored row by row and stay premultiplied until Straight converts them for
// writing.
class Picture {
  public:
    // The transparent start value is spelled out because a default Rgba is opaque. The cast to
    // size_t comes before the multiplication, so the pixel count is not computed in int.
    Picture(int width, int height)
        : width_(width), height_(height), pixels_(size_t(width) * height, Rgba{0, 0, 0, 0}) {}
    int width() const { return width_; }
    int height() const { return height_; }

    // Lays `c` over the pixel with `coverage` of it.
    void Blend(int x, int y, Rgba c, float coverage) {
        // `c` is straight; its alpha times the coverage becomes the weight of the new layer, and
        // the multiplications below premultiply it. White at coverage 0.5 over an empty pixel
        // stores 0.5 in all four channels, which Straight turns back into white with alpha 0.5.
        const float a = c.a * std::clamp(coverage, 0.0f, 1.0f);
        if (a <= 0.0f) return;
        // There is no bounds check here: x and y must lie inside the picture. ForEach and
        // FillBelow clip for their callers; a direct caller has to keep to the range itself.
        Rgba& p = pixels_[size_t(y) * width_ + x];
        p.r = c.r * a + p.r * (1.0f - a);
        p.g = c.g * a + p.g * (1.0f - a);
        p.b = c.b * a + p.b * (1.0f - a);
        // Alpha builds up without passing 1: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
        p.a = a + p.a * (1.0f - a);
    }

    // Calls `each(x, y, cx, cy)` for the pixels in a box, cx and cy their centres.
    template <class F>
    void ForEach(float x0, float y0, float x1, float y1, F each) {
        // Floor and ceil widen the box to whole pixels, then it is clipped to the picture, with
        // right and bottom exclusive. A box from -3.2 to 10.1 covers columns 0 to 10. A box wholly
        // outside leaves an empty range and `each` is not called.
        const int left = std::max(0, static_cast<int>(std::floor(x0)));
        const int top = std::max(0, static_cast<int>(std::floor(y0)));
        const int right = std::min(width_, static_cast<int>(std::ceil(x1)));
        const int bottom = std::min(height_, static_cast<int>(std::ceil(y1)));
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                each(x, y, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    }

    // Divides the colour by alpha again, since Blend has stored it multiplied, and packs four
    // bytes per pixel in r, g, b, a order.
    services::DecodedImage Straight() const {
        services::DecodedImage image{static_cast<uint32_t>(width_), static_cast<uint32_t>(height_), {}};
        image.rgba.reserve(pixels_.size() * 4);
        const auto byte = [](float v) {
            // Rounds to the nearest step, so 0.5 becomes 127.5 and then 128. The clamp catches
            // values that float error has pushed slightly above 1 after the division by alpha.
            return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        for (const Rgba& p : pixels_) {
            const float a = p.a;
            // An untouched pixel has alpha 0; the zero factor avoids dividing by it and writes
            // four zero bytes.
            const float inverse = a > 0.0f ? 1.0f / a : 0.0f;
            image.rgba.insert(image.rgba.end(),
                              {byte(p.r * inverse), byte(p.g * inverse), byte(p.b * inverse), byte(a)});
        }
        return image;
    }

  private:
    int width_;
    int height_;
    std::vector<Rgba> pixels_;  // premultiplied
};

// Corners in pixels, (x0, y0) upper left. A box may reach outside the picture, as ForEach clips
// it.
struct Box {
    float x0, y0, x1, y1;
};

Box Whole(const Picture& p) {
    return {0.0f, 0.0f, static_cast<float>(p.width()), static_cast<float>(p.height())};
}

// The box only limits which pixels are tested; it does not shape anything. One that is too small
// cuts the shape off, one that is too large only costs time. It is widened by a pixel for the soft
// edge of a shape that touches the box.
void Fill(Picture& p, const Box& box, const Sdf& shape, const Paint& paint) {
    p.ForEach(box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1, [&](int x, int y, float cx, float cy) {
        // Turns distance into coverage over one pixel: half a pixel inside gives 1, on the edge
        // 0.5, half a pixel outside 0. This needs shapes whose value grows by about 1 per pixel
        // near the edge, otherwise the edge turns out blurred or jagged.
        const float coverage = std::clamp(0.5f - shape(cx, cy), 0.0f, 1.0f);
        if (coverage > 0.0f) p.Blend(x, y, paint(cx, cy), coverage);
    });
}

void Fill(Picture& p, const Box& box, const Sdf& shape, Rgba colour) {
    Fill(p, box, shape, Solid(colour));
}

// A soft shadow of `shape` moved by (dx, dy), fading over `blur` pixels each side of its edge.
void Shadow(Picture& p, const Box& box, const Sdf& shape, float dx, float dy, float blur, Rgba colour) {
    // The box is given for the unmoved shape; it is shifted and widened here so that the faded
    // part is not cut off.
    p.ForEach(box.x0 + dx - blur, box.y0 + dy - blur, box.x1 + dx + blur, box.y1 + dy + blur,
              [&](int x, int y, float cx, float cy) {
                  // Sampling at the point moved back by (dx, dy) makes the shape appear moved
                  // forward by it. Coverage is 1 at `blur` pixels inside the edge, 0.5 on the edge
                  // and 0 at `blur` pixels outside. `blur` must be above zero, because Smooth
                  // divides by the span.
                  const float coverage = 1.0f - Smooth(-blur, blur, shape(cx - dx, cy - dy));
                  if (coverage > 0.0f) p.Blend(x, y, colour, coverage);
              });
}

// Distances.
Sdf Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

// Not an exact distance but a first-order estimate, good near the edge and rough far from it,
// which matters when the result is passed to Grow or Outline.
Sdf Ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        const float dx = (x - cx) / rx, dy = (y - cy) / ry;
        // k is 1 on the edge, below 1 inside. With ry = 24, a point 25 pixels straight above the
        // centre has k = 25/24 and a gradient of 1/24, so the result is (1/24) / (1/24) = 1 pixel
        // outside. At the very centre both guards apply and the value is hugely negative, which
        // still reads as inside.
        const float k = std::hypot(dx, dy);
        // Scaled by the gradient's length, so the edge stays one pixel wide.
        const float gradient = std::hypot(dx / rx, dy / ry) / std::max(k, 1e-6f);
        return (k - 1.0f) / std::max(gradient, 1e-6f);
    };
}

Sdf RoundRect(float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    // A radius larger than half the shorter side would turn the inner rectangle inside out, so it
    // is cut down to that half; the short ends then become half circles.
    radius = std::min({radius, hw, hh});
    return [=](float x, float y) {
        // Symmetry folds the point into one quadrant; qx and qy tell how far it lies past the
        // centre of the corner's arc. For the box 8, 6, 376, 114 with radius 36, the point (376,
        // 60) gives qx = 184 - 148 = 36 and qy = -18, so the result is 36 + 0 - 36 = 0, on the
        // edge.
        const float qx = std::abs(x - cx) - (hw - radius), qy = std::abs(y - cy) - (hh - radius);
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

// A stroke with round ends from a to b; `r` is half its thickness, and the ends reach `r` beyond
// both points.
Sdf Capsule(float ax, float ay, float bx, float by, float r) {
    return [=](float x, float y) {
        const float px = x - ax, py = y - ay, ex = bx - ax, ey = by - ay;
        // t is the place on the segment nearest to the point, clamped so that beyond an end the
        // end itself counts. When a and b coincide, the lower bound on the divisor avoids 0/0 and
        // the shape is a circle.
        const float t = std::clamp((px * ex + py * ey) / std::max(ex * ex + ey * ey, 1e-6f), 0.0f, 1.0f);
        return std::hypot(px - ex * t, py - ey * t) - r;
    };
}

struct Point {
    float x, y;
};

// Any simple polygon; inside by the even-odd rule.
Sdf Polygon(std::vector<Point> points) {
    return [points = std::move(points)](float x, float y) {
        float best = 1e30f;
        bool inside = false;
        // j starts at the last point, so the outline closes itself and the first point need not be
        // repeated. The direction in which the points run does not matter.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point a = points[j], b = points[i];
            const float ex = b.x - a.x, ey = b.y - a.y, px = x - a.x, py = y - a.y;
            const float t = std::clamp((px * ex + py * ey) / std::max(ex * ex + ey * ey, 1e-9f), 0.0f, 1.0f);
            best = std::min(best, std::hypot(px - ex * t, py - ey * t));
            // Flips `inside` for each edge that a ray to the right crosses. Comparing both ends
            // with the same strict test counts a vertex shared by two edges once, and it lets only
            // edges with a.y != b.y through, so the division is by a nonzero number.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) / (b.y - a.y) * ex) inside = !inside;
        }
        return inside ? -best : best;
    };
}

// The nearer shape wins. The operands are moved into the closure, so the result owns them and can
// outlive the function that built it. Shapes built up in a loop nest one level deeper per step,
// and every sample evaluates all of them.
Sdf Union(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

// Negating `b` swaps its inside and outside, so a point stays inside only when it is in `a` and
// not in `b`.
Sdf Subtract(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Sdf Intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

// Grown by `r` (rounding its corners), or shrunk when negative.
Sdf Grow(Sdf a, float r) {
    // Subtracting r moves the zero line outward: a point 3 pixels outside becomes -1, thus inside,
    // for r = 4. Points at equal distance from a sharp corner lie on an arc, which is where the
    // rounding comes from.
    return [a = std::move(a), r](float x, float y) { return a(x, y) - r; };
}

// A band `width` wide along the edge of `a`.
Sdf Outline(Sdf a, float width) {
    // The absolute value makes both sides of the edge count alike, so half the width falls on each
    // side. Outline(Circle(64, 64, 22), 4) covers radii 20 to 24.
    return [a = std::move(a), width](float x, float y) { return std::abs(a(x, y)) - width * 0.5f; };
}

// Turns the sample point backwards instead of the shape forwards. As y grows downward, a positive
// angle turns the shape clockwise on screen: something pointing up points right after kPi / 2.
Sdf Rotated(Sdf a, float cx, float cy, float angle) {
    // Taken once here rather than again for every pixel sampled.
    const float c = std::cos(angle), s = std::sin(angle);
    return [a = std::move(a), cx, cy, c, s](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        return a(cx + dx * c + dy * s, cy - dx * s + dy * c);
    };
}

// A smooth value in [0, 1) along x: hashed values on whole numbers, eased between them.
float Hash(int i, int seed) {
    // Unsigned arithmetic wraps around by definition, so large products and a negative `i` give
    // the same value on each run; signed overflow would be undefined.
    uint32_t h = static_cast<uint32_t>(i) * 374761393u + static_cast<uint32_t>(seed) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 24 bits, which a float holds exactly. The largest result is 16777215 / 16777216, so 1
    // itself is not reached.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777216.0f;
}

float Noise(float x, int seed) {
    // Floor rather than a plain cast, which would round towards zero: x = -0.25 must give i = -1
    // and f = 0.75 for the curve to stay continuous across 0.
    const int i = static_cast<int>(std::floor(x));
    const float f = x - static_cast<float>(i);
    // The easing has zero slope at whole numbers, so neighbouring pieces join without a kink. The
    // result stays between the two hashed values.
    return Hash(i, seed) + (Hash(i + 1, seed) - Hash(i, seed)) * f * f * (3.0f - 2.0f * f);
}

// Everything below the line y = top(x), its edge smoothed by the line's slope.
void FillBelow(Picture& p, const std::function<float(float)>& top, const Paint& paint) {
    // Works column by column, so `top` must give a single height for each x; overhangs cannot be
    // drawn this way.
    for (int x = 0; x < p.width(); ++x) {
        const float cx = static_cast<float>(x) + 0.5f;
        const float t = top(cx);
        // The slope is measured across the width of the column. The vertical gap to the line is
        // longer than the shortest distance on a slope, and `scale` corrects that: for slope 1 it
        // is 1 / sqrt(2) = 0.707.
        const float slope = (top(cx + 0.5f) - top(cx - 0.5f));
        const float scale = 1.0f / std::sqrt(1.0f + slope * slope);
        // Begins two rows above the line to leave room for its soft edge, and at row 0 when the
        // line lies above the picture. A constant top of -10 therefore paints the whole picture,
        // which the backgrounds use for their skies.
        for (int y = std::max(0, static_cast<int>(t) - 2); y < p.height(); ++y) {
            const float cy = static_cast<float>(y) + 0.5f;
            const float coverage = std::clamp((cy - t) * scale + 0.5f, 0.0f, 1.0f);
            if (coverage > 0.0f) p.Blend(x, y, paint(cx, cy), coverage);
        }
    }
}

// The look every glyph shares: a soft shadow, a dark outline, then the glyph's own paint, so an
// icon reads on a light panel and on a dark one alike.
void Glyph(Picture& p, const Sdf& shape, const Paint& paint, Rgba outline = Hex(0x3a2410, 0.9f),
           float edge = 4.0f) {
    // The outline is the whole grown silhouette laid beneath the glyph, not a band, so the paint
    // must come last. With the default edge of 4, the outline and shadow reach 4 + 4 + 4 = 12
    // pixels below the shape; a shape closer than that to the lower border has its shadow cut off.
    const Box all = Whole(p);
    Shadow(p, all, Grow(shape, edge), 0.0f, 4.0f, 4.0f, Hex(0x000000, 0.35f));
    Fill(p, all, Grow(shape, edge), outline);
    Fill(p, all, shape, paint);
}

// The gradient runs over the height of the picture, not of the shape, so a small glyph shows only
// a part of the change from full colour to 0.86 of it.
void Glyph(Picture& p, const Sdf& shape, Rgba colour) {
    Glyph(p, shape, Vertical(colour, Shade(colour, 0.86f), 0.0f, static_cast<float>(p.height())));
}

const Rgba kWhite = Hex(0xffffff);
const Rgba kInk = Hex(0x3a2410);

// Shapes, in a 128-pixel box unless said otherwise.
Sdf PlayShape(float s) {
    // The shape functions that take `s` scale with the picture's side. Growing by 0.05 rounds the
    // corners and also enlarges the triangle, which then spans 0.31 to 0.81 of the width.
    return Grow(Polygon({{s * 0.36f, s * 0.26f}, {s * 0.36f, s * 0.74f}, {s * 0.76f, s * 0.5f}}), s * 0.05f);
}

Sdf BackArrowShape(float s) {
    const Sdf head =
        Grow(Polygon({{s * 0.2f, s * 0.5f}, {s * 0.48f, s * 0.24f}, {s * 0.48f, s * 0.76f}}), s * 0.04f);
    // The shaft starts at 0.4, inside the head that ends at 0.48, so the two merge without a seam.
    return Union(head, Capsule(s * 0.4f, s * 0.5f, s * 0.78f, s * 0.5f, s * 0.085f));
}

Sdf GearShape(float s) {
    const float c = s * 0.5f;
    Sdf gear = Circle(c, c, s * 0.27f);
    // A tooth is a rounded bar from the centre up to 0.4 of the side, turned in steps of 45
    // degrees about the centre. The disc of radius 0.27 fills the gaps between the teeth's inner
    // parts.
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * kPi / 4.0f;
        gear = Union(
            gear, Rotated(RoundRect(c - s * 0.07f, c - s * 0.4f, c + s * 0.07f, c, s * 0.025f), c, c, angle));
    }
    // The hole has to be cut last: the teeth all start at the centre and would fill it again.
    return Subtract(gear, Circle(c, c, s * 0.12f));
}

Sdf PowerShape(float s) {
    const float c = s * 0.5f;
    const Sdf ring = Outline(Circle(c, c * 1.06f, s * 0.28f), s * 0.11f);
    // The ring opens at the top where the stroke stands.
    const Sdf gap = Polygon({{c, c * 1.06f}, {c - s * 0.22f, -s}, {c + s * 0.22f, -s}});
    return Union(Subtract(ring, gap), Capsule(c, s * 0.16f, c, s * 0.5f, s * 0.055f));
}

Sdf VideoShape(float s) {
    // The parts overlap so that they read as one silhouette: the lens begins at 0.62 within a body
    // that ends at 0.66, and the reels reach down to 0.32, past the body's top at 0.3.
    const Sdf body = RoundRect(s * 0.14f, s * 0.3f, s * 0.66f, s * 0.72f, s * 0.08f);
    const Sdf lens =
        Grow(Polygon({{s * 0.62f, s * 0.51f}, {s * 0.86f, s * 0.34f}, {s * 0.86f, s * 0.68f}}), s * 0.03f);
    const Sdf reels = Union(Circle(s * 0.26f, s * 0.22f, s * 0.1f), Circle(s * 0.5f, s * 0.22f, s * 0.1f));
    return Union(Union(body, lens), reels);
}

Sdf LockBody(float s) {
    return RoundRect(s * 0.22f, s * 0.44f, s * 0.78f, s * 0.86f, s * 0.08f);
}

// Kept apart from the body so that Lock can paint the two in different metals.
Sdf LockShackle(float s) {
    const float c = s * 0.5f;
    // The rectangle keeps the upper half of the ring, cut at 0.38, where the two legs take over.
    // Their radius 0.045 is half the ring's width 0.09, so the join does not show. The legs end at
    // 0.5, behind the body whose top is at 0.44.
    const Sdf arc =
        Intersect(Outline(Circle(c, s * 0.38f, s * 0.19f), s * 0.09f), RoundRect(0, 0, s, s * 0.38f, 0));
    return Union(arc, Union(Capsule(c - s * 0.19f, s * 0.38f, c - s * 0.19f, s * 0.5f, s * 0.045f),
                            Capsule(c + s * 0.19f, s * 0.38f, c + s * 0.19f, s * 0.5f, s * 0.045f)));
}

Sdf StarShape(float cx, float cy, float outer, float inner) {
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        // Even points lie on the outer radius, odd ones on the inner. The angle starts at -90
        // degrees, straight up on screen, and goes on in steps of 36 degrees, which makes five
        // tips.
        const float r = i % 2 == 0 ? outer : inner;
        const float angle = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return Grow(Polygon(std::move(points)), outer * 0.06f);
}

// Two circles over a triangle. The lobes reach 0.22 + 0.27 = 0.49 of `size` to either side, so
// `size` is close to the full width, while the height runs from 0.39 above cy to about 0.46 below
// it.
Sdf HeartShape(float cx, float cy, float size) {
    const float r = size * 0.27f;
    const Sdf lobes = Union(Circle(cx - size * 0.22f, cy - size * 0.12f, r),
                            Circle(cx + size * 0.22f, cy - size * 0.12f, r));
    const Sdf point = Grow(Polygon({{cx - size * 0.46f, cy - size * 0.02f},
                                    {cx + size * 0.46f, cy - size * 0.02f},
                                    {cx, cy + size * 0.44f}}),
                           size * 0.02f);
    return Union(lobes, point);
}

// `half` is the reach from the centre and `arm` half a bar's thickness: CrossShape(64, 60, 20, 7)
// is 40 pixels across with bars 14 thick.
Sdf CrossShape(float cx, float cy, float half, float arm) {
    return Union(RoundRect(cx - arm, cy - half, cx + arm, cy + half, arm * 0.4f),
                 RoundRect(cx - half, cy - arm, cx + half, cy + arm, arm * 0.4f));
}

Sdf CloseShape(float s) {
    const float a = s * 0.28f, b = s * 0.72f, w = s * 0.075f;
    return Union(Capsule(a, a, b, b, w), Capsule(a, b, b, a, w));
}

Sdf ChevronShape(float cx, float cy, float width, float height, float thickness, bool up) {
    // Up means a smaller y. `thickness` goes to Capsule as its radius, so the stroke is twice as
    // thick as the number and reaches that far beyond the width and height given.
    const float tip = up ? cy - height * 0.5f : cy + height * 0.5f;
    const float foot = up ? cy + height * 0.5f : cy - height * 0.5f;
    return Union(Capsule(cx - width * 0.5f, foot, cx, tip, thickness),
                 Capsule(cx, tip, cx + width * 0.5f, foot, thickness));
}

// A bold arrow pointing right in a box of `s`; mirrored for left.
Sdf ArrowShape(float s, bool left) {
    std::vector<Point> points = {{s * 0.16f, s * 0.38f}, {s * 0.5f, s * 0.38f}, {s * 0.5f, s * 0.18f},
                                 {s * 0.86f, s * 0.5f},  {s * 0.5f, s * 0.82f}, {s * 0.5f, s * 0.62f},
                                 {s * 0.16f, s * 0.62f}};
    // Mirroring reverses the order in which the points run round the arrow; Polygon's even-odd
    // rule does not depend on it.
    if (left)
        for (Point& point : points)
            point.x = s - point.x;
    return Grow(Polygon(std::move(points)), s * 0.04f);
}

// A big cat's head from the front, ears up, in a box of `s` centred at (cx, cy).
Sdf CatHeadShape(float cx, float cy, float s) {
    // Logo places its eyes and inner ears by these proportions, so changing an offset here means
    // moving those details there as well.
    const Sdf skull = Ellipse(cx, cy - s * 0.02f, s * 0.33f, s * 0.29f);
    const Sdf ruff = Ellipse(cx, cy + s * 0.14f, s * 0.4f, s * 0.22f);
    // A big cat's ears: low and round.
    const Sdf earLeft = Circle(cx - s * 0.24f, cy - s * 0.26f, s * 0.1f);
    const Sdf earRight = Circle(cx + s * 0.24f, cy - s * 0.26f, s * 0.1f);
    const Sdf jaw = Ellipse(cx, cy + s * 0.27f, s * 0.17f, s * 0.11f);
    return Union(Union(Union(skull, ruff), Union(earLeft, earRight)), jaw);
}

// An eye of the cat: two circles' lens, slanted up at the outer corner.
Sdf EyeShape(float cx, float cy, float s, bool left) {
    // Circles of radius 0.085 moved 0.05 apart from the centre, up and down, share a lens 2 *
    // (0.085 - 0.05) = 0.07 of `s` high and about 0.14 wide.
    const Sdf lens =
        Intersect(Circle(cx, cy + s * 0.05f, s * 0.085f), Circle(cx, cy - s * 0.05f, s * 0.085f));
    // The left eye turns clockwise and the right one the other way, which lifts the outer end of
    // both.
    return Rotated(lens, cx, cy, left ? 0.35f : -0.35f);
}

Sdf PawShape(float cx, float cy, float s) {
    Sdf paw = Ellipse(cx, cy + s * 0.12f, s * 0.2f, s * 0.16f);
    // Offsets from the paw's centre as fractions of `s`; the two inner toes sit higher than the
    // outer ones.
    const std::array<Point, 4> toes = {{{-0.25f, -0.06f}, {-0.09f, -0.2f}, {0.09f, -0.2f}, {0.25f, -0.06f}}};
    for (const Point& toe : toes)
        paw = Union(paw, Ellipse(cx + toe.x * s, cy + toe.y * s, s * 0.075f, s * 0.095f));
    return paw;
}

// Buttons and panels: a soft drop shadow, a border two pixels darker than the face, and the face's
// vertical gradient with a gloss over its upper half.
void Plate(Picture& p, Box b, float radius, Rgba top, Rgba bottom, float shadowDrop) {
    // The layers go from the back forwards: shadow, border, face, lip, gloss. `shadowDrop` must be
    // above zero as the blur is derived from it. The shadow ends 2.3 times the drop below the box:
    // for Button, 114 + 6 + 7.8 = 127.8, just inside its 128 rows.
    const Sdf outer = RoundRect(b.x0, b.y0, b.x1, b.y1, radius);
    Shadow(p, b, outer, 0.0f, shadowDrop, shadowDrop * 1.3f, Hex(0x1a0f05, 0.45f));
    Fill(p, b, outer, Shade(bottom, 0.62f));
    // Inset by 2 on each side, which leaves the darker fill beneath visible as a border. Lessening
    // the radius by the same 2 keeps the corners concentric, so the border is equally wide around
    // them.
    const Sdf face = RoundRect(b.x0 + 2, b.y0 + 2, b.x1 - 2, b.y1 - 2, radius - 2);
    Fill(p, b, face, Vertical(top, bottom, b.y0, b.y1));
    // A darker lip at the bottom gives the plate its thickness; a gloss lies over its top, over the
    // upper half of a button, a band fading out at the top of a large plate.
    const float lip = std::min((b.y1 - b.y0) * 0.1f, 9.0f);
    // Sampling lower down moves the copy up by `lip`. The face without that copy is the strip
    // along its lower edge, following the round corners.
    const Sdf raised = [face, lip](float x, float y) { return face(x, y + lip); };
    Fill(p, b, Subtract(face, raised), WithAlpha(Shade(bottom, 0.78f), 0.55f));
    const float half = (b.y1 - b.y0) * 0.5f;
    // A button has half = 54, so the gloss covers its upper half and ends at alpha 0.06. A panel
    // has half = 244, so the gloss stops at 60 pixels and must fade to 0 there, or its lower edge
    // would show as a line across the face.
    const float glossHigh = std::min(half, 60.0f);
    const Sdf gloss =
        Intersect(RoundRect(b.x0 + 8, b.y0 + 6, b.x1 - 8, b.y0 + glossHigh, radius * 0.7f), face);
    Fill(p, b, gloss,
         Vertical(Hex(0xffffff, 0.42f), Hex(0xffffff, glossHigh < half ? 0.0f : 0.06f), b.y0,
                  b.y0 + glossHigh));
}

Picture Button(Rgba top, Rgba bottom) {
    Picture p(384, 128);
    // The box is set off from the picture's edges, with more room below than above, because the
    // shadow falls downward.
    Plate(p, {8, 6, 376, 114}, 36, top, bottom, 6);
    return p;
}

Picture RoundButton(Rgba top, Rgba bottom) {
    Picture p(128, 128);
    // The centre lies above the middle of the picture: the disc ends at 114 and its shadow at 114
    // + 5 + 6 = 125, inside the 128 rows.
    const Sdf outer = Circle(64, 60, 54);
    Shadow(p, Whole(p), outer, 0, 5, 6, Hex(0x1a0f05, 0.45f));
    Fill(p, Whole(p), outer, Shade(bottom, 0.62f));
    Fill(p, Whole(p), Circle(64, 60, 52), Vertical(top, bottom, 8, 112));
    Fill(p, Whole(p), Intersect(Ellipse(64, 38, 38, 24), Circle(64, 60, 50)),
         Vertical(Hex(0xffffff, 0.45f), Hex(0xffffff, 0.05f), 14, 62));
    return p;
}

Picture Panel(Rgba top, Rgba bottom, Rgba inset) {
    Picture p(512, 512);
    // With translucent colours the layers add up: for alpha 0.92 the face over the border's fill
    // already covers 1 - 0.08 * 0.08 = 0.9936, so the panel comes out more solid than the single
    // number suggests.
    Plate(p, {10, 8, 502, 496}, 40, top, bottom, 8);
    // A thin inner line, as a frame pressed into the face.
    Fill(p, Whole(p), Outline(RoundRect(26, 24, 486, 472, 28), 3), inset);
    return p;
}

// The shape must be laid out for 128 pixels; nothing is scaled or centred here.
Picture Icon(const Sdf& shape, Rgba colour) {
    Picture p(128, 128);
    Glyph(p, shape, colour);
    return p;
}

Picture Coin() {
    Picture p(128, 128);
    const Box all = Whole(p);
    Shadow(p, all, Circle(64, 64, 50), 0, 4, 4, Hex(0x000000, 0.35f));
    // Two pixels larger than the gold disc drawn next, so a dark edge remains around it.
    Fill(p, all, Circle(64, 64, 52), Hex(0x7a4a08));
    Fill(p, all, Circle(64, 64, 50), Vertical(Hex(0xffe066), Hex(0xd98e04), 14, 114));
    // The rim, then the face a little sunk in it.
    Fill(p, all, Circle(64, 64, 38), Vertical(Hex(0xc77d02), Hex(0xffd23f), 26, 102));
    // The ring between radii 35 and 38 keeps the gradient drawn before, which runs from dark to
    // light, opposite to the outer disc; that reversal makes the face look sunk.
    Fill(p, all, Circle(64, 64, 35), Vertical(Hex(0xffd84a), Hex(0xf0a20a), 29, 99));
    Fill(p, all, StarShape(64, 66, 24, 10), Vertical(Hex(0xfff3b0), Hex(0xffc61a), 42, 90));
    // A glint: the part of a thin ring at radius 44 that falls within an ellipse at the upper
    // left.
    Fill(p, all, Intersect(Outline(Circle(64, 64, 44), 3), Ellipse(48, 36, 30, 22)), Hex(0xffffff, 0.6f));
    return p;
}

Picture Lock(float s = 128.0f) {
    Picture p(static_cast<int>(s), static_cast<int>(s));
    // The shackle goes first, so the body with its outline and shadow covers the lower ends of the
    // legs.
    Glyph(p, LockShackle(s), Vertical(Hex(0xe8edf2), Hex(0x9aa6b2), s * 0.2f, s * 0.5f));
    Glyph(p, LockBody(s), Vertical(Hex(0xffd23f), Hex(0xd98e04), s * 0.44f, s * 0.86f));
    const float c = s * 0.5f;
    // The keyhole: a disc and a slot that widens downward, from 0.02 to 0.035 of `s` on either
    // side. The growth of 1 is in pixels and does not scale with `s`.
    Fill(p, Whole(p),
         Union(Circle(c, s * 0.6f, s * 0.06f), Grow(Polygon({{c - s * 0.02f, s * 0.6f},
                                                             {c + s * 0.02f, s * 0.6f},
                                                             {c + s * 0.035f, s * 0.76f},
                                                             {c - s * 0.035f, s * 0.76f}}),
                                                    1)),
         Hex(0x5a3408));
    return p;
}

// A track and its fill share one shape: a rounded bar as long as the picture, `height` high,
// so that stretching it keeps both ends round enough.
Picture Track(int height, Rgba top, Rgba bottom, bool sunk) {
    Picture p(512, 48);
    // Centres the bar in the fixed 48 rows: height 36 gives y0 = 6, y1 = 42 and r = 18, so the
    // ends are half circles. A height above 48 would be cut off.
    const float y0 = (48.0f - static_cast<float>(height)) * 0.5f, y1 = y0 + static_cast<float>(height);
    const float r = static_cast<float>(height) * 0.5f;
    const Sdf bar = RoundRect(3, y0, 509, y1, r);
    Fill(p, Whole(p), bar, Shade(bottom, 0.55f));
    const Sdf face = RoundRect(5, y0 + 2, 507, y1 - 2, r - 2);
    Fill(p, Whole(p), face, Vertical(top, bottom, y0, y1));
    // A sunk track is darkened along the top 0.6 * r of its face, 10.8 pixels at height 36. A
    // raised one gets a light band there instead, from y0 + 4 to the bar's middle.
    if (sunk) {
        // Shade under the upper edge: the track lies below the surface.
        Fill(p, Whole(p), Intersect(face, RoundRect(5, y0 + 2, 507, y0 + 2 + r * 0.6f, r * 0.3f)),
             Hex(0x000000, 0.25f));
    } else {
        Fill(p, Whole(p), Intersect(face, RoundRect(10, y0 + 4, 502, y0 + r, r * 0.5f)),
             Hex(0xffffff, 0.38f));
    }
    return p;
}

Picture SliderHandle() {
    Picture p(96, 96);
    const Box all = Whole(p);
    Shadow(p, all, Circle(48, 46, 34), 0, 4, 5, Hex(0x1a0f05, 0.5f));
    Fill(p, all, Circle(48, 46, 36), Hex(0x7a3d06));
    Fill(p, all, Circle(48, 46, 34), Vertical(Hex(0xffe9a8), Hex(0xf08a12), 12, 80));
    // The gradient runs dark to light, against that of the disc around it, so the middle looks
    // pressed in.
    Fill(p, all, Circle(48, 46, 16), Vertical(Hex(0xd06a08), Hex(0xffc45a), 30, 62));
    Fill(p, all, Intersect(Ellipse(48, 30, 24, 14), Circle(48, 46, 32)), Hex(0xffffff, 0.45f));
    return p;
}

Picture Crosshair() {
    Picture p(128, 128);
    // All marks are joined into one shape before drawing, so Glyph lays a single outline and
    // shadow under them; drawn one by one, a later mark's outline could cover an earlier mark.
    Sdf marks = Outline(Circle(64, 64, 22), 4);
    marks = Union(marks, Circle(64, 64, 4));
    for (int i = 0; i < 4; ++i) {
        const float angle = static_cast<float>(i) * kPi / 2.0f;
        const float dx = std::cos(angle), dy = std::sin(angle);
        // The lines run between radii 32 and 52, and their round ends add 3.5, so they stay clear
        // of the ring that ends at radius 24.
        marks = Union(marks, Capsule(64 + dx * 32, 64 + dy * 32, 64 + dx * 52, 64 + dy * 52, 3.5f));
    }
    Glyph(p, marks, Solid(kWhite), Hex(0x000000, 0.6f), 2.5f);
    return p;
}

Picture JoystickBase() {
    Picture p(256, 256);
    const Box all = Whole(p);
    Fill(p, all, Circle(128, 128, 120), Hex(0x0d1a12, 0.35f));
    Fill(p, all, Outline(Circle(128, 128, 116), 8), Hex(0xffffff, 0.75f));
    Fill(p, all, Outline(Circle(128, 128, 104), 2), Hex(0xffffff, 0.3f));
    // Four small arrows show it moves every way.
    for (int i = 0; i < 4; ++i) {
        // One arrow is built at the top of the disc and turned by quarter turns about the centre
        // (128, 128).
        const float angle = static_cast<float>(i) * kPi / 2.0f;
        const Sdf arrow = Grow(Polygon({{128 - 14, 32}, {128 + 14, 32}, {128, 16}}), 2);
        Fill(p, all, Rotated(arrow, 128, 128, angle), Hex(0xffffff, 0.7f));
    }
    return p;
}

Picture JoystickKnob() {
    Picture p(128, 128);
    const Box all = Whole(p);
    Shadow(p, all, Circle(64, 64, 50), 0, 4, 6, Hex(0x000000, 0.4f));
    Fill(p, all, Circle(64, 64, 52), Hex(0x3d2a10, 0.9f));
    Fill(p, all, Circle(64, 64, 50), Vertical(Hex(0xfff1c9), Hex(0xe9a23b), 14, 114));
    Fill(p, all, Outline(Circle(64, 64, 34), 3), Hex(0xb0650c, 0.5f));
    Fill(p, all, Intersect(Ellipse(64, 40, 34, 20), Circle(64, 64, 48)), Hex(0xffffff, 0.5f));
    return p;
}

// A round on-screen button: a translucent dark disc in a white ring, its icon in the middle.
Picture TouchButton(const Sdf& icon, Rgba ring) {
    Picture p(128, 128);
    const Box all = Whole(p);
    Fill(p, all, Circle(64, 64, 60), Hex(0x0d1a12, 0.45f));
    // Covers radii 54.5 to 59.5, so the ring stays within the disc of radius 60 under it.
    Fill(p, all, Outline(Circle(64, 64, 57), 5), ring);
    Glyph(p, icon, Solid(kWhite), Hex(0x000000, 0.45f), 2.5f);
    return p;
}

Sdf TargetShape() {
    Sdf target = Union(Outline(Circle(64, 64, 26), 7), Circle(64, 64, 8));
    for (int i = 0; i < 4; ++i) {
        const float angle = static_cast<float>(i) * kPi / 2.0f;
        // The spokes start at radius 30 with round ends of 4, so they reach into the ring, which
        // covers radii 22.5 to 29.5.
        target = Union(target, Capsule(64 + std::cos(angle) * 30, 64 + std::sin(angle) * 30,
                                       64 + std::cos(angle) * 42, 64 + std::sin(angle) * 42, 4));
    }
    return target;
}

// Most of a circle with an arrowhead at its open end.
Sdf ReloadShape() {
    const Sdf ring = Outline(Circle(64, 64, 28), 10);
    // A wedge from the centre that opens the ring between about 9 and 45 degrees above the
    // right-hand horizontal. Its far corners lie outside the ring, so the cut goes right through;
    // the arrowhead then covers the ring's upper end.
    const Sdf gap = Polygon({{64, 64}, {64 + 60, 64 - 60}, {64 + 60, 64 - 10}});
    const Sdf head = Grow(Polygon({{80, 22}, {106, 44}, {76, 52}}), 2);
    return Union(Subtract(ring, gap), head);
}

Sdf SwitchShape() {
    const Sdf top = Union(Capsule(30, 48, 84, 48, 6), Grow(Polygon({{82, 32}, {102, 48}, {82, 64}}), 2));
    const Sdf bottom = Union(Capsule(44, 80, 98, 80, 6), Grow(Polygon({{46, 64}, {26, 80}, {46, 96}}), 2));
    return Union(top, bottom);
}

Sdf SprintShape() {
    return Grow(Polygon({{72, 18}, {36, 70}, {60, 70}, {52, 110}, {92, 54}, {68, 54}}), 2);
}

// Trees against the sky: a trunk that leans, and a flat-topped crown of overlapping blobs.
Sdf AcaciaShape(float x, float ground, float h, int seed) {
    // Sideways shift of the treetop, within a tenth of `h` either way. The same seed and height
    // give the same tree, and heights are subtracted from `ground` because y grows downward.
    const float lean = (Hash(1, seed) - 0.5f) * h * 0.2f;
    Sdf tree = Capsule(x, ground, x + lean, ground - h * 0.7f, h * 0.035f);
    tree = Union(tree,
                 Capsule(x + lean, ground - h * 0.6f, x + lean - h * 0.3f, ground - h * 0.88f, h * 0.022f));
    tree = Union(tree,
                 Capsule(x + lean, ground - h * 0.6f, x + lean + h * 0.32f, ground - h * 0.9f, h * 0.022f));
    // Seven flat ellipses spread over 0.95 of `h`. The sine lifts the middle ones by up to 0.06 of
    // `h` and the hash moves them by at most 0.02, which gives an uneven, slightly domed top. With
    // the lean, the crown stays within `h` to either side, the box Savanna allows for it.
    for (int i = 0; i < 7; ++i) {
        const float t = static_cast<float>(i) / 6.0f;
        const float cx = x + lean + (t - 0.5f) * h * 0.95f;
        const float cy = ground - h * (0.9f + 0.06f * std::sin(t * kPi) + (Hash(i, seed) - 0.5f) * 0.04f);
        tree = Union(tree, Ellipse(cx, cy, h * 0.16f, h * 0.06f));
    }
    return tree;
}

Sdf PalmShape(float x, float ground, float h, float bend, int seed) {
    // A tiny disc at the foot gives Union something to start from.
    Sdf palm = Circle(x, ground, 1);
    Point previous{x, ground};
    Point top{};
    for (int i = 1; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8.0f;
        // Eight short strokes follow a curve whose sideways shift grows with t squared: at half
        // the height a quarter of the bend has been reached, so the trunk rises steeply and leans
        // near its top. The radius shrinks from stroke to stroke, to 0.018 of `h` at the last.
        const Point next{x + bend * h * t * t, ground - h * t};
        palm = Union(palm, Capsule(previous.x, previous.y, next.x, next.y, h * (0.03f - 0.012f * t)));
        previous = next;
        top = next;
    }
    // Fronds: leaves along drooping arcs out of the crown, widest at a third of their length,
    // their edges cut into leaflets.
    for (int f = 0; f < 8; ++f) {
        // Fans the fronds over the upper half: f = 0 points 14.4 degrees above the right-hand
        // horizontal, f = 7 the same on the left, with up to 0.1 radian of variation.
        const float angle =
            -kPi * (0.08f + 0.84f * static_cast<float>(f) / 7.0f) + (Hash(f, seed) - 0.5f) * 0.2f;
        // Uses hash indices from 9 upward, apart from the 0 to 7 used for the angle, so that
        // length and angle do not vary together. Lengths lie between 0.4 and 0.54 of `h`.
        const float length = h * (0.4f + Hash(f + 9, seed) * 0.14f);
        constexpr int kSamples = 24;
        std::vector<Point> upper, lower;
        for (int k = 0; k <= kSamples; ++k) {
            const float t = static_cast<float>(k) / kSamples;
            // A straight line in the frond's direction plus a drop that grows with u squared; at u
            // = 1 the tip hangs 0.9 of the length lower than the line would end.
            const auto at = [&](float u) {
                return Point{top.x + std::cos(angle) * length * u,
                             top.y + std::sin(angle) * length * u + length * 0.9f * u * u};
            };
            // The direction comes from a second point slightly further on. At t = 1 both points
            // coincide, and the lower bound on `d` keeps the division from being 0/0.
            const Point a = at(t), b = at(std::min(1.0f, t + 0.01f));
            const float dx = b.x - a.x, dy = b.y - a.y, d = std::max(std::hypot(dx, dy), 1e-6f);
            // The width rises to its peak at t = 1 / 2.4 = 0.42 and is zero from t = 0.83 on. The
            // max guards pow, which gives NaN for a negative base with a fractional exponent, and
            // the sine of a rounded pi can fall just below zero. Odd samples are narrowed to 0.55,
            // which makes the toothed edge.
            const float width = h * 0.075f *
                                std::pow(std::max(0.0f, std::sin(kPi * std::min(1.0f, t * 1.2f))), 0.8f) *
                                (k % 2 == 0 ? 1.0f : 0.55f);
            // The leaflets hang: the lower edge reaches further down than the upper.
            upper.push_back({a.x + dy / d * width * 0.7f, a.y - dx / d * width * 0.7f});
            lower.push_back({a.x - dy / d * width, a.y + dx / d * width + width * 0.3f});
        }
        // Out along the upper edge and back along the lower one, hence the reversed order;
        // appended forwards, the outline would cross itself.
        upper.insert(upper.end(), lower.rbegin(), lower.rend());
        palm = Union(palm, Polygon(std::move(upper)));
    }
    return palm;
}

Sdf JungleTreeShape(float x, float ground, float h, int seed) {
    Sdf tree = Capsule(x, ground, x + (Hash(3, seed) - 0.5f) * h * 0.1f, ground - h * 0.6f, h * 0.05f);
    for (int i = 0; i < 9; ++i) {
        // Nine discs around a flattened ring, 0.2 of `h` wide and 0.13 high to each side of its
        // middle. The radii are at least 0.16 of `h`, so the upper and lower discs also close the
        // middle of the crown.
        const float angle = static_cast<float>(i) / 9.0f * 2.0f * kPi;
        const float r = h * (0.16f + Hash(i, seed) * 0.08f);
        tree = Union(tree, Circle(x + std::cos(angle) * h * 0.2f,
                                  ground - h * 0.72f + std::sin(angle) * h * 0.13f, r));
    }
    return tree;
}

// Stops are pairs of y and colour. There must be at least one, and their y values must rise
// strictly, because the difference between neighbours is a divisor. Above the first stop Mix's
// clamp holds its colour; below the last the loop finds nothing and the last colour is returned.
Paint Sky(std::vector<std::pair<float, Rgba>> stops) {
    return [stops = std::move(stops)](float, float y) {
        for (size_t i = 1; i < stops.size(); ++i)
            if (y <= stops[i].first)
                return Mix(stops[i - 1].second, stops[i].second,
                           (y - stops[i - 1].first) / (stops[i].first - stops[i - 1].first));
        return stops.back().second;
    };
}

void Sun(Picture& p, float cx, float cy, float r, Rgba core, Rgba glow) {
    // The glow is an unmoved shadow in a light colour: a disc of 1.6 r blurred by 1.8 r fades out
    // at 3.4 r, which is 306 pixels for r = 90. The disc has to be drawn after it.
    Shadow(p, Whole(p), Circle(cx, cy, r * 1.6f), 0, 0, r * 1.8f, WithAlpha(glow, 0.35f));
    Fill(p, Whole(p), Circle(cx, cy, r), Vertical(Shade(core, 1.1f), core, cy - r, cy + r));
}

// A ridge of hills: a base height with slow and quick waves of noise.
std::function<float(float)> Ridge(float base, float amplitude, float scale, int seed) {
    // Noise lies in [0, 1) and y grows downward, so the line stays between base - amplitude and
    // base: Ridge(520, 60, 340, 11) moves between 460 and 520. The quick wave has 0.3 of the slow
    // one's length and a quarter of the weight.
    return [=](float x) {
        return base -
               amplitude * (Noise(x / scale, seed) * 0.75f + Noise(x / (scale * 0.3f), seed + 7) * 0.25f);
    };
}

Picture Savanna(bool splashSun) {
    Picture p(1280, 720);
    // The scene is painted from far to near, as later layers hide earlier ones: sky, sun, birds,
    // two ridges, trees, front ridge, grass.
    FillBelow(
        p, [](float) { return -10.0f; },
        Sky({{0, Hex(0x2b1650)}, {260, Hex(0xb8386a)}, {450, Hex(0xf77f2f)}, {560, Hex(0xffc45a)}}));
    // On the splash the sun stands in the logo's column, x = 640; the plain background has it to
    // the right of the middle.
    Sun(p, splashSun ? 640.0f : 860.0f, 470, 90, Hex(0xffe27a), Hex(0xfff0b0));
    // Birds flying home, each two bent wings.
    for (int i = 0; i < 7; ++i) {
        // The hash seeds 24, 25 and 26 keep place, height and size of a bird independent of one
        // another. Changing a seed moves the birds but still gives the same picture on each run.
        const float x = 420.0f + static_cast<float>(i) * 46.0f + Hash(i, 24) * 30.0f;
        const float y = 230.0f - static_cast<float>(i % 4) * 22.0f + Hash(i, 25) * 26.0f;
        const float w = 9.0f + Hash(i, 26) * 6.0f;
        const Sdf bird = Union(Union(Capsule(x - w, y - w * 0.35f, x - w * 0.45f, y - w * 0.1f, 1.4f),
                                     Capsule(x - w * 0.45f, y - w * 0.1f, x, y + w * 0.2f, 1.4f)),
                               Union(Capsule(x, y + w * 0.2f, x + w * 0.45f, y - w * 0.1f, 1.4f),
                                     Capsule(x + w * 0.45f, y - w * 0.1f, x + w, y - w * 0.35f, 1.4f)));
        Fill(p, {x - w - 3, y - w - 3, x + w + 3, y + w + 3}, bird, Hex(0x2a1024, 0.85f));
    }
    FillBelow(p, Ridge(520, 60, 340, 11), Solid(Hex(0x9c3f4a)));
    FillBelow(p, Ridge(560, 40, 220, 12), Solid(Hex(0x6e2a3c)));
    const Rgba silhouette = Hex(0x2a1024);
    // The entries are x, height and seed. The trees stand at y = 620 and come before the front
    // ridge, which covers whatever reaches below its line.
    for (const auto& [x, h, seed] : std::array<std::tuple<float, float, int>, 4>{
             {{180, 230, 1}, {420, 150, 2}, {1040, 260, 3}, {1220, 170, 4}}})
        Fill(p, {x - h, 600 - h * 1.05f, x + h, 640}, AcaciaShape(x, 620, h, seed), silhouette);
    FillBelow(p, Ridge(640, 30, 160, 13), Vertical(Hex(0x3a1530), Hex(0x1c0a18), 600, 720));
    // Tall grass along the front.
    for (int i = 0; i < 260; ++i) {
        // A blade every 5 pixels, moved by up to 5 more; 260 of them span 1300 pixels and so pass
        // the right edge. The tips lean by at most 9 pixels, well within the box of 20 to either
        // side.
        const float x = static_cast<float>(i) * 5.0f + Hash(i, 21) * 5.0f;
        const float h = 20.0f + Hash(i, 22) * 36.0f;
        const float lean = (Hash(i, 23) - 0.5f) * 18.0f;
        Fill(p, {x - 20, 690 - h - 4, x + 20, 700}, Capsule(x, 700, x + lean, 690 - h, 1.6f), Hex(0x1c0a18));
    }
    return p;
}

void Logo(Picture& p, float cx, float cy, float s) {
    // Lengths in the logo are fractions of `s`, so it scales freely. The box has to hold the
    // shadow, the part that reaches furthest: 0.46 + 0.02 + 0.04 = 0.52, within 0.6.
    const Box box{cx - s * 0.6f, cy - s * 0.6f, cx + s * 0.6f, cy + s * 0.6f};
    Shadow(p, box, Circle(cx, cy, s * 0.46f), 0, s * 0.02f, s * 0.04f, Hex(0x000000, 0.5f));
    Fill(p, box, Circle(cx, cy, s * 0.47f), Hex(0x5a2a06));
    Fill(p, box, Circle(cx, cy, s * 0.455f),
         Vertical(Hex(0xffe066), Hex(0xe08a00), cy - s * 0.45f, cy + s * 0.45f));
    Fill(p, box, Circle(cx, cy, s * 0.39f),
         Vertical(Hex(0xff9a2e), Hex(0xb8360c), cy - s * 0.39f, cy + s * 0.39f));
    Fill(p, box, Outline(Circle(cx, cy, s * 0.39f), s * 0.012f), Hex(0x5a2a06));
    // The head is drawn at 0.7 of `s`, moved down by 0.02. The details below are placed in
    // fractions of the full `s`, so they must be adjusted if either number changes.
    const Sdf head = CatHeadShape(cx, cy + s * 0.02f, s * 0.7f);
    Fill(p, box, Grow(head, s * 0.012f), Hex(0xffe9b0));
    Fill(p, box, head, Vertical(Hex(0x3a1a0a), Hex(0x1c0a05), cy - s * 0.3f, cy + s * 0.3f));
    for (const bool left : {true, false}) {
        const float ex = cx + (left ? -1.0f : 1.0f) * s * 0.1f;
        Fill(p, box, EyeShape(ex, cy - s * 0.01f, s * 0.7f, left),
             Vertical(Hex(0xfff27a), Hex(0xffa800), cy - s * 0.05f, cy + s * 0.03f));
        Fill(p, box, Ellipse(ex, cy - s * 0.01f, s * 0.01f, s * 0.035f), Hex(0x1c0a05));
    }
    // Inner ears, whisker pads and chin in cream; the forehead's stripes in the badge's orange.
    for (const float side : {-1.0f, 1.0f}) {
        // These match the ears in CatHeadShape: 0.24 * 0.7 = 0.168 sideways, and 0.02 - 0.26 * 0.7
        // = -0.162 in height.
        Fill(p, box, Circle(cx + side * s * 0.168f, cy - s * 0.162f, s * 0.035f), Hex(0xffb070));
        Fill(p, box, Ellipse(cx + side * s * 0.048f, cy + s * 0.15f, s * 0.055f, s * 0.04f), Hex(0xffe9b0));
    }
    Fill(p, box, Ellipse(cx, cy + s * 0.205f, s * 0.045f, s * 0.025f), Hex(0xffe9b0));
    // Three strokes whose lower ends draw in towards the middle. The i * i term ends the outer two
    // at 0.12 above the centre and lets the middle one run down to 0.1.
    for (int i = -1; i <= 1; ++i) {
        const float x = cx + static_cast<float>(i) * s * 0.045f;
        Fill(p, box,
             Capsule(x, cy - s * 0.17f, x - static_cast<float>(i) * s * 0.012f,
                     cy - s * (0.1f + 0.02f * static_cast<float>(i * i)), s * 0.012f),
             Hex(0xff9a2e));
    }
    Fill(p, box,
         Grow(Polygon({{cx - s * 0.045f, cy + s * 0.09f},
                       {cx + s * 0.045f, cy + s * 0.09f},
                       {cx, cy + s * 0.135f}}),
              s * 0.01f),
         Hex(0xe0705a));
    // The ruff's stripes, in the badge's orange, cut into the silhouette's cheeks.
    for (const float side : {-1.0f, 1.0f})
        for (int i = 0; i < 3; ++i) {
            // Three stripes on each cheek at 0.08, 0.14 and 0.2 below the centre. Intersecting
            // them with the head trims whatever would pass its outline.
            const float y = cy + s * (0.08f + 0.06f * static_cast<float>(i));
            Fill(p, box,
                 Intersect(Capsule(cx + side * s * 0.3f, y, cx + side * s * 0.18f, y + s * 0.02f, s * 0.012f),
                           head),
                 Hex(0xff9a2e));
        }
}

Picture Splash() {
    // Starts from the finished savanna and paints over it: palms first, then the logo on top of
    // everything.
    Picture p = Savanna(true);
    // Palms frame the picture on both sides, nearer and darker than the plain.
    const Rgba near = Hex(0x12060f);
    // The entries are x, height, bend and seed; the bend is positive on the left and negative on
    // the right, so the palms lean inward. A bend of 0.25 plus the longest frond, 0.54, makes 0.79
    // of `h`, just inside the box's 0.8.
    for (const auto& [x, h, bend, seed] : std::array<std::tuple<float, float, float, int>, 4>{
             {{110, 560, 0.25f, 5}, {240, 380, 0.15f, 6}, {1170, 580, -0.25f, 7}, {1040, 360, -0.12f, 8}}})
        Fill(p, {x - h * 0.8f, 730 - h * 1.3f, x + h * 0.8f, 720}, PalmShape(x, 730, h, bend, seed), near);
    Logo(p, 640, 300, 400);
    return p;
}

Picture Jungle() {
    Picture p(1280, 720);
    FillBelow(
        p, [](float) { return -10.0f; },
        Sky({{0, Hex(0x0f3b2a)}, {360, Hex(0x2f8a4a)}, {620, Hex(0x9bd35a)}}));
    // Light through the canopy.
    for (int i = 0; i < 5; ++i) {
        // Five slanting shafts, 70 pixels wide at the top and 140 at the bottom. They begin and
        // end outside the picture so that no end shows.
        const float x = 200.0f + static_cast<float>(i) * 230.0f;
        Fill(p, Whole(p), Polygon({{x, -10}, {x + 70, -10}, {x + 260, 730}, {x + 120, 730}}),
             Hex(0xeaffc0, 0.07f));
    }
    const std::array<Rgba, 3> layers = {Hex(0x2c7a3e), Hex(0x1d5a2f), Hex(0x0f3a1e)};
    // From far to near: the ground lies at 560, 620 and 680, the trees are 260, 370 and 480 high,
    // there are 7, 5 and 3 of them, and the green darkens.
    for (int layer = 0; layer < 3; ++layer) {
        const float ground = 560.0f + static_cast<float>(layer) * 60.0f;
        const float h = 260.0f + static_cast<float>(layer) * 110.0f;
        for (int i = 0; i < 7 - layer * 2; ++i) {
            const float x =
                (static_cast<float>(i) + Hash(i, 40 + layer)) * (1280.0f / static_cast<float>(6 - layer * 2));
            // Lit from the upper left: a lighter rim where the crown's copy, moved down and right,
            // does not cover it.
            const Sdf tree = JungleTreeShape(x, ground, h, i + layer * 10);
            // Sampling at (px - 7, py - 9) moves the copy right and down. The full tree is painted
            // light first and the overlap with the copy dark over it, which leaves the light rim
            // at the upper left.
            const Sdf moved = [tree](float px, float py) { return tree(px - 7.0f, py - 9.0f); };
            const Box box{x - h * 0.5f, ground - h * 1.05f, x + h * 0.5f, ground + 4};
            Fill(p, box, tree, Shade(layers[layer], 1.35f));
            Fill(p, box, Intersect(tree, moved), layers[layer]);
        }
        // Ground in the layer's own colour hides the feet of its trees, and the next, nearer layer
        // is painted over both.
        FillBelow(p, Ridge(ground, 30, 120, 50 + layer), Solid(layers[layer]));
    }
    // Vines hang from the top, leaves fan out at the bottom corners.
    const Rgba darkest = Hex(0x082814);
    for (int v = 0; v < 9; ++v) {
        const float x = 60.0f + static_cast<float>(v) * 140.0f + Hash(v, 60) * 60.0f;
        const float length = 120.0f + Hash(v, 61) * 200.0f;
        Sdf vine = Capsule(x, -5, x + std::sin(1.0f) * 10, length, 3);
        for (int k = 0; k < 6; ++k) {
            // Leaves sit at sevenths of the length, leaving the tip bare. An ellipse begins at the
            // stem and is turned about that point: 0.5 radian points it right and down, 2.6 left
            // and down, so the sides alternate.
            const float y = length * static_cast<float>(k + 1) / 7.0f;
            vine = Union(vine, Rotated(Ellipse(x + 12, y, 14, 6), x, y, (k % 2 == 0 ? 0.5f : 2.6f)));
        }
        Fill(p, {x - 40, -5, x + 40, length + 20}, vine, darkest);
    }
    for (int i = 0; i < 8; ++i) {
        const float angle = -kPi * 0.5f + static_cast<float>(i) * 0.22f;
        const float length = 260.0f + Hash(i, 62) * 80.0f;
        // Lies along the x axis with its base at the origin; the lambdas below move that base into
        // a bottom corner of the picture.
        const Sdf leaf = Ellipse(length * 0.5f, 0, length * 0.5f, length * 0.12f);
        // The turn works out as -0.22 * i: leaf 0 lies flat along the bottom edge and leaf 7
        // stands at 1.54 radians, nearly upright. Leaves are at most 340 long, so the box of 420
        // holds them.
        Fill(p, {0, 720 - 420, 420, 720},
             Rotated([leaf](float x, float y) { return leaf(x, y - 720.0f); }, 0, 720, -angle - kPi * 0.5f),
             darkest);
        // The same leaf mirrored by 1280 - x, and turned the opposite way about the right corner.
        Fill(p, {860, 720 - 420, 1280, 720},
             Rotated([leaf](float x, float y) { return leaf(1280.0f - x, y - 720.0f); }, 1280, 720,
                     angle + kPi * 0.5f),
             darkest);
    }
    // Flowers among the leaves: warm dots against the greens.
    for (int i = 0; i < 14; ++i) {
        const bool right = i % 2 == 1;
        const float x = right ? 1280.0f - 30.0f - Hash(i, 63) * 300.0f : 30.0f + Hash(i, 63) * 300.0f;
        // The further a flower is from its corner, the lower it stays, following the fan of
        // leaves: 330 pixels away the factor is 1 - 330 / 400 = 0.175, so it rises at most 45
        // pixels above y = 700.
        const float y =
            720.0f - 20.0f - Hash(i, 64) * 260.0f * (1.0f - std::abs(x - (right ? 1280.0f : 0.0f)) / 400.0f);
        const float r = 9.0f + Hash(i, 65) * 7.0f;
        const Rgba petal = i % 3 == 0 ? Hex(0xff5a3c) : (i % 3 == 1 ? Hex(0xffa81e) : Hex(0xff4f9a));
        Sdf flower = Circle(x, y, r * 0.45f);
        // Five petals on a circle of 0.6 r, begun at a hashed angle. They reach 0.6 + 0.45 = 1.05
        // r, inside the box of 1.2 r.
        for (int k = 0; k < 5; ++k) {
            const float angle = static_cast<float>(k) * 2.0f * kPi / 5.0f + Hash(i, 66);
            flower = Union(flower,
                           Circle(x + std::cos(angle) * r * 0.6f, y + std::sin(angle) * r * 0.6f, r * 0.45f));
        }
        Fill(p, {x - r * 1.2f, y - r * 1.2f, x + r * 1.2f, y + r * 1.2f}, flower, petal);
        Fill(p, {x - r, y - r, x + r, y + r}, Circle(x, y, r * 0.28f), Hex(0xffe066));
    }
    return p;
}

// A mountain range: peaks as steep triangles with a little jaggedness, each lit on its left face and
// shaded on its right, snow down from the top to a ragged line.
class Range {
  public:
    struct Peak {
        // `top` is the summit's y, `slope` the drop in pixels per pixel sideways, from 0.8 to 1.5,
        // and `snow` the usual depth of snow below the summit, 30 to 70 pixels.
        float x, top, slope, snow;
    };

    Range(float left, float right, int count, float topMin, float topMax, float base, int seed)
        : base_(base), seed_(seed) {
        // Needs a count of at least 2, since count - 1 is the divisor.
        const float spacing = (right - left) / static_cast<float>(count - 1);
        for (int i = 0; i < count; ++i) {
            // A peak moves by at most 0.3 of the spacing, so neighbours keep their order. The
            // offsets 50, 90 and 130 into the hash keep the properties independent as long as
            // there are no more than 40 peaks.
            const float x = left + spacing * (static_cast<float>(i) + (Hash(i, seed) - 0.5f) * 0.6f);
            const float top = topMin + (topMax - topMin) * Hash(i + 50, seed);
            peaks_.push_back({x, top, 0.8f + Hash(i + 90, seed) * 0.7f, 30.0f + Hash(i + 130, seed) * 40.0f});
        }
    }

    // The dominant peak at x, and the range's top there.
    std::pair<const Peak*, float> At(float x) const {
        // The returned pointer refers into peaks_, so it is valid only while this Range lives.
        const Peak* best = &peaks_[0];
        float top = 1e30f;
        for (const Peak& peak : peaks_) {
            // A peak's two flanks are straight lines falling away from its summit. The smallest y,
            // the highest on screen, decides which peak is seen at x.
            const float y = peak.top + std::abs(x - peak.x) * peak.slope;
            if (y < top) {
                top = y;
                best = &peak;
            }
        }
        const float jag =
            (Noise(x / 9.0f, seed_) - 0.5f) * 6.0f + (Noise(x / 37.0f, seed_ + 1) - 0.5f) * 14.0f;
        // Valleys are filled up to base_. The jaggedness, at most 3 + 7 = 10 pixels either way, is
        // added afterwards, so the filled stretches are uneven too.
        return {best, std::min(top, base_) + jag};
    }

    void Draw(Picture& p, Rgba lit, Rgba shaded, Rgba snowLit, Rgba snowShaded, Rgba haze) const {
        // The closures capture `this` but are used up before Draw returns, so calling Draw on a
        // temporary Range works. At runs again for each painted pixel, going through all peaks,
        // which makes the cost grow with their number.
        FillBelow(
            p, [this](float x) { return At(x).second; },
            [=, this](float x, float y) {
                // `side` is 0 on the left face and 1 on the right, changing over one pixel at the
                // peak's line. From 120 to 300 pixels below the summit both drift to 0.5, so
                // neighbouring peaks do not meet in a hard seam in the valley.
                const auto [peak, top] = At(x);
                // The faces' light and shade meet down the peak's line and blend as they reach the valleys.
                const float side = 0.5f + (std::clamp(x - peak->x + 0.5f, 0.0f, 1.0f) - 0.5f) *
                                              (1.0f - Smooth(peak->top + 120.0f, peak->top + 300.0f, y));
                // The noise varies the depth between 0.6 and 1.4 times `snow`: for 50 the line
                // wanders from 30 to 70 pixels below the summit.
                const float snowLine =
                    peak->top + peak->snow * (1.0f + (Noise(x / 11.0f, seed_ + 2) - 0.5f) * 0.8f);
                const float snow = std::clamp(snowLine - y + 0.5f, 0.0f, 1.0f);
                // Haze grows from 160 pixels above the base to 40 below it and takes at most half
                // of the rock's colour. Snow is mixed in afterwards and stays free of it.
                const Rgba rock =
                    Mix(Mix(lit, shaded, side), haze, Smooth(base_ - 160.0f, base_ + 40.0f, y) * 0.5f);
                return Mix(rock, Mix(snowLit, snowShaded, side), snow);
            });
    }

  private:
    // The level to which valleys are filled, and the height that the haze is measured from.
    float base_;
    int seed_;
    std::vector<Peak> peaks_;
};

Picture Mountains() {
    Picture p(1280, 720);
    FillBelow(
        p, [](float) { return -10.0f; },
        Sky({{0, Hex(0x1d2a6b)}, {300, Hex(0x5b5fb8)}, {470, Hex(0xf2a65a)}, {560, Hex(0xffd38a)}}));
    Sun(p, 420, 400, 56, Hex(0xfff0c0), Hex(0xffe0a0));
    // The range starts and ends outside the picture, so no outermost flank runs down within view.
    // The nearer range below is drawn over it in darker colours.
    Range(-60, 1340, 7, 170, 300, 560, 71)
        .Draw(p, Hex(0x9d92d0), Hex(0x7467ab), Hex(0xfbf6ff), Hex(0xc9c0ea), Hex(0xe0a890));
    Range(-120, 1400, 9, 300, 400, 620, 72)
        .Draw(p, Hex(0x5f56a0), Hex(0x463d80), Hex(0xe6e0fa), Hex(0xa89ed6), Hex(0x8a78b8));
    FillBelow(p, Ridge(610, 90, 260, 73), Vertical(Hex(0x2b2657), Hex(0x1a1638), 500, 720));
    // Kept in a variable because the pines below need the same line to stand on.
    const auto front = Ridge(690, 40, 120, 74);
    FillBelow(p, front, Solid(Hex(0x0f0d24)));
    // Pines along the front ridge.
    for (int i = 0; i < 40; ++i) {
        const float x = static_cast<float>(i) * 33.0f + Hash(i, 75) * 20.0f;
        const float h = 50.0f + Hash(i, 76) * 60.0f;
        // Six pixels below the ridge line and in the ridge's own colour, so trunk and ground
        // merge.
        const float ground = front(x) + 6.0f;
        Sdf pine = Capsule(x, ground, x, ground - h * 0.3f, 2.0f);
        // Three triangles, each 0.22 of `h` lower and wider than the one before. The last ends at
        // 0.84 of `h` below the tip, and the trunk begins at 0.7, so they overlap.
        for (int tier = 0; tier < 3; ++tier) {
            const float top = ground - h + static_cast<float>(tier) * h * 0.22f;
            const float half = h * (0.13f + 0.06f * static_cast<float>(tier));
            pine = Union(
                pine,
                Grow(Polygon({{x, top}, {x - half, top + h * 0.4f}, {x + half, top + h * 0.4f}}), 0.8f));
        }
        Fill(p, {x - h * 0.3f, ground - h - 2, x + h * 0.3f, ground + 2}, pine, Hex(0x0f0d24));
    }
    return p;
}

Picture LevelButton() {
    Picture p(192, 192);
    Plate(p, {8, 6, 184, 180}, 34, Hex(0xffb347), Hex(0xe0661b), 7);
    return p;
}

Picture LockOverlay() {
    Picture p(192, 192);
    // The same box and radius as the plate in LevelButton, so the two pictures, both 192 square,
    // line up when laid over one another. A change to one needs the same in the other.
    Fill(p, Whole(p), RoundRect(8, 6, 184, 180, 34), Hex(0x14100c, 0.62f));
    Picture lock = Lock(128);
    // Blend expects straight colour and premultiplies it itself; handing it premultiplied pixels
    // would darken the padlock's soft edges and its shadow.
    const auto image = lock.Straight();
    // The padlock in the middle, laid over the dimmed plate pixel for pixel.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const uint8_t* px = &image.rgba[(size_t(y) * 128 + x) * 4];
            // Blend does not check bounds: the lock's 128 pixels end at 32 + 127 = 159 and 26 +
            // 127 = 153, inside 192. The offset 32 is (192 - 128) / 2.
            p.Blend(x + 32, y + 26, {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f}, 1.0f);
        }
    return p;
}

Picture HealOffer() {
    Picture p(384, 256);
    Plate(p, {8, 6, 376, 244}, 32, Hex(0xfff3d6), Hex(0xf2c98a), 7);
    Glyph(p, HeartShape(130, 124, 150), Vertical(Hex(0xff6b6b), Hex(0xc81e3a), 60, 190));
    Fill(p, Whole(p), CrossShape(130, 118, 26, 9), Hex(0xffffff));
    // A play badge: watch a video for it.
    Fill(p, Whole(p), Circle(272, 128, 58), Hex(0x1f6b2a));
    Fill(p, Whole(p), Circle(272, 128, 55), Vertical(Hex(0x7de05a), Hex(0x2e9a2a), 74, 182));
    Fill(p, Whole(p), Grow(Polygon({{256, 100}, {256, 156}, {298, 128}}), 4), Hex(0xffffff));
    return p;
}

// A ribbon banner with its ends folded back, and three stars over it: lit for a win, dim for a loss.
Picture Result(bool win) {
    Picture p(512, 256);
    const Rgba top = win ? Hex(0xffd23f) : Hex(0x8fa0b8);
    const Rgba bottom = win ? Hex(0xe08a00) : Hex(0x4a5a74);
    const Rgba fold = win ? Hex(0xa85a00) : Hex(0x2e3a4e);
    const Box all = Whole(p);
    // Drawn before the band, which covers the tails' inner ends: on the right the tail starts at
    // 456 - 40 = 416 and the band reaches 442. Multiplying by `side` mirrors the notched end.
    for (const float side : {-1.0f, 1.0f}) {
        const float x = 256.0f + side * 200.0f;
        const Sdf tail = Polygon({{x - side * 40, 150},
                                  {x + side * 48, 150},
                                  {x + side * 24, 184},
                                  {x + side * 48, 218},
                                  {x - side * 40, 218}});
        Shadow(p, all, tail, 0, 5, 6, Hex(0x000000, 0.35f));
        Fill(p, all, Grow(tail, 2), Shade(fold, 0.7f));
        Fill(p, all, tail, fold);
    }
    const Sdf band = RoundRect(70, 130, 442, 206, 12);
    Shadow(p, all, band, 0, 6, 7, Hex(0x000000, 0.4f));
    Fill(p, all, band, Shade(bottom, 0.6f));
    Fill(p, all, RoundRect(72, 132, 440, 204, 10), Vertical(top, bottom, 130, 206));
    Fill(p, all, Intersect(RoundRect(80, 138, 432, 164, 8), band), Hex(0xffffff, 0.3f));
    // Centre x, centre y and outer radius; the middle star is larger and stands higher.
    const std::array<std::array<float, 3>, 3> stars = {{{162, 84, 42}, {256, 68, 54}, {350, 84, 42}}};
    for (const auto& [x, y, r] : stars) {
        const Sdf star = StarShape(x, y, r, r * 0.45f);
        if (win)
            Glyph(p, star, Vertical(Hex(0xfff3a0), Hex(0xffa800), y - r, y + r), kInk, 4);
        else
            Glyph(p, star, Vertical(Hex(0x6a7488), Hex(0x3e4658), y - r, y + r), Hex(0x1c2230, 0.9f), 4);
    }
    // The hero's paw print on the band, bright for a win, faint for a loss.
    Fill(p, all, PawShape(256, 170, 72), Hex(0xffffff, win ? 0.9f : 0.35f));
    return p;
}

Picture Plain(Rgba colour, int size) {
    Picture p(size, size);
    // A constant distance of -1 is inside everywhere, so all pixels get full coverage, with no
    // soft edge at the border.
    Fill(
        p, Whole(p), [](float, float) { return -1.0f; }, colour);
    return p;
}

// Replaces an existing file. If the file cannot be opened, the stream is already in a failed
// state, the write does nothing, and the result is false, so there is no separate check after
// opening.
bool Save(const std::filesystem::path& path, const Picture& picture) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = services::EncodePng(picture.Straight());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

// Exit codes: 2 for wrong arguments, 1 when a picture cannot be written, 0 on success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // This overload reports through `error` instead of throwing, and an existing folder is no
    // error. The code is not looked at here: a folder that could not be made shows up when the
    // first Save fails.
    std::filesystem::create_directories(folder, error);
    const Rgba white = kWhite;
    // The name becomes the file's stem, so it must be unique or a later picture replaces an
    // earlier one. Functions are stored rather than pictures, so a picture is drawn only when its
    // turn comes and freed after it is saved.
    const std::vector<std::pair<const char*, std::function<Picture()>>> pictures = {
        {"splash", Splash},
        {"logo",
         [] {
             Picture p(512, 512);
             Logo(p, 256, 256, 500);
             return p;
         }},
        {"bg_main", [] { return Savanna(false); }},
        {"bg_skins", Jungle},
        {"bg_levels", Mountains},
        {"panel", [] { return Panel(Hex(0xfff1cf), Hex(0xf0c27a), Hex(0xc8893a, 0.6f)); }},
        {"panel_dark",
         [] { return Panel(Hex(0x2f4a3a, 0.92f), Hex(0x1a2b22, 0.92f), Hex(0x8ad07a, 0.35f)); }},
        {"button_green", [] { return Button(Hex(0x8be05a), Hex(0x2e9a2a)); }},
        {"button_blue", [] { return Button(Hex(0x6ec6ff), Hex(0x1f6fd0)); }},
        {"button_red", [] { return Button(Hex(0xff7a6b), Hex(0xc8242e)); }},
        {"button_grey", [] { return Button(Hex(0xd6d9de), Hex(0x8a9099)); }},
        {"button_round", [] { return RoundButton(Hex(0xffc05a), Hex(0xe86a10)); }},
        {"icon_play", [white] { return Icon(PlayShape(128), white); }},
        {"icon_back", [white] { return Icon(BackArrowShape(128), white); }},
        {"icon_settings", [white] { return Icon(GearShape(128), white); }},
        {"icon_quit", [white] { return Icon(PowerShape(128), white); }},
        {"icon_coin", Coin},
        {"icon_video", [white] { return Icon(VideoShape(128), white); }},
        {"icon_lock", [] { return Lock(); }},
        {"icon_star", [] { return Icon(StarShape(64, 68, 50, 22), Hex(0xffc61a)); }},
        {"icon_health",
         [] {
             Picture p(128, 128);
             Glyph(p, HeartShape(64, 66, 112), Vertical(Hex(0xff6b6b), Hex(0xc81e3a), 16, 112));
             Fill(p, Whole(p), CrossShape(64, 60, 20, 7), Hex(0xffffff));
             return p;
         }},
        {"icon_pause",
         [white] {
             return Icon(Union(RoundRect(34, 28, 56, 100, 6), RoundRect(72, 28, 94, 100, 6)), white);
         }},
        {"icon_close", [white] { return Icon(CloseShape(128), white); }},
        {"arrow_left", [] { return Icon(ArrowShape(128, true), Hex(0xffb02e)); }},
        {"arrow_right", [] { return Icon(ArrowShape(128, false), Hex(0xffb02e)); }},
        {"level_button", LevelButton},
        {"lock_overlay", LockOverlay},
        {"bar_back", [] { return Track(36, Hex(0x2a1a10, 0.85f), Hex(0x4a3020, 0.85f), true); }},
        {"bar_fill", [] { return Track(36, Hex(0x9be86a), Hex(0x2f9a2a), false); }},
        {"enemy_bar_fill", [] { return Track(36, Hex(0xff8a6a), Hex(0xc42a1e), false); }},
        {"slider_back", [] { return Track(22, Hex(0x3a2818, 0.85f), Hex(0x5a3c26, 0.85f), true); }},
        {"slider_fill", [] { return Track(22, Hex(0xffc45a), Hex(0xe8650f), false); }},
        {"slider_handle", SliderHandle},
        {"loading_back", [] { return Track(30, Hex(0x1a1030, 0.8f), Hex(0x2e2050, 0.8f), true); }},
        {"loading_fill", [] { return Track(30, Hex(0xffe066), Hex(0xe08a00), false); }},
        {"crosshair", Crosshair},
        {"joystick_base", JoystickBase},
        {"joystick_knob", JoystickKnob},
        {"touch_fire", [] { return TouchButton(TargetShape(), Hex(0xff6a4a, 0.9f)); }},
        {"touch_jump",
         [] { return TouchButton(ChevronShape(64, 60, 56, 30, 8, true), Hex(0x8be05a, 0.9f)); }},
        {"touch_reload", [] { return TouchButton(ReloadShape(), Hex(0xffc45a, 0.9f)); }},
        {"touch_switch", [] { return TouchButton(SwitchShape(), Hex(0x6ec6ff, 0.9f)); }},
        {"touch_sprint", [] { return TouchButton(SprintShape(), Hex(0xffe066, 0.9f)); }},
        {"touch_crouch",
         [] {
             return TouchButton(Union(ChevronShape(64, 54, 56, 28, 7, false), Capsule(38, 88, 90, 88, 6)),
                                Hex(0xc0a0ff, 0.9f));
         }},
        {"heal_offer", HealOffer},
        {"result_win", [] { return Result(true); }},
        {"result_lose", [] { return Result(false); }},
        {"fade", [] { return Plain(Hex(0xffffff), 16); }},
    };
    // Stops at the first failure; files written before it stay in the folder.
    for (const auto& [name, draw] : pictures) {
        const auto path = folder / (std::string(name) + ".png");
        if (!Save(path, draw())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("%zu pictures in %s\n", pictures.size(), folder.c_str());
    return 0;
}
