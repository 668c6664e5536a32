/*
 * Paints a cat's fur texture from a coat's colours, marking style, density and seed. Paint makes
 * one canvas and fills the CatLayout regions one after another; the furred ones lay down shaded
 * fur and then blend in marks from Stripes or Rosettes, according to the coat's `markings`. All
 * randomness comes from seeded noise, so a coat paints the same image each time. The finished
 * image is returned as a copy, since the canvas ends with the call.
 */
#include "tools/creatures/CatCoat.h"

#include <algorithm>
#include <cmath>

#include "tools/creatures/Canvas.h"
#include "tools/creatures/Shaping.h"

namespace creatures {

namespace {

// 0 on top, 1 underneath, for a u running around a tube from its underside.
float Underside(float u) {
    // Both ends of u give 1 and 0.5 gives 0, so what depends on it matches at the seam where u
    // wraps.
    return std::abs(u - 0.5f) * 2.0f;
}

// Tiger stripes: bands across `along`, wobbling with noise, thinning to nothing toward `fade` 1.
float Stripes(float along, float around, float fade, float count, uint32_t seed) {
    // The noise periods, 4 and 11, equal the factors on `around`, so the wobble is the same at 0
    // and 1 and stripes meet at the seam.
    const float wobble = 0.9f * (Canvas::Noise(around * 4.0f, along * 2.5f, seed, 4) - 0.5f) +
                         0.25f * (Canvas::Noise(around * 11.0f, along * 6.0f, seed + 3, 11) - 0.5f);
    const float phase = along * count + wobble + 0.35f * fade;
    const float wave = 0.5f + 0.5f * std::sin(kTau * phase);
    // Each stripe its own weight, some breaking up before they reach the belly.
    const float stripe = std::floor(phase + 0.25f);
    // The stripe number changes at phase n + 0.75, the trough of the wave, so a weight never
    // switches inside a dark band. This noise does not wrap along `around`, but the seam lies
    // where the fade has already removed the stripes.
    const float weight = Canvas::Noise(stripe * 1.7f + 0.5f, around * 3.0f, seed + 7, 0);
    // The threshold `wave` must pass: at weight 0.5 it is 0.58 on the back and 0.90 at fade 1, and
    // a higher threshold leaves a thinner stripe.
    const float width = 0.58f + 0.32f * fade + 0.3f * (0.5f - weight);
    return Smooth(width, width + 0.05f, wave) * (1.0f - Smooth(0.62f + 0.25f * weight, 0.9f, fade));
}

// Rosettes: broken rings around jittered cell centres (`cellsAround` cells across u, which wrap).
// Returns the ring's darkness and, in `inner`, how far inside a ring the point is.
float Rosettes(float u, float v, int cellsAround, float cellsAlong, uint32_t seed, float& inner) {
    const float x = u * static_cast<float>(cellsAround);
    const float y = v * cellsAlong;
    float nearest = 10.0f;
    float size = 0.0f;
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    // Neighbouring cells are enough: centres stay within 0.2..0.8 of their cell, so one two cells
    // off is at least 1.2 away, while a ring reaches 0.44 at most.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = cx + dx;
            const int gy = cy + dy;
            // The random values use the wrapped column and the distance uses the real one, so
            // rosettes line up across the seam.
            const int wrapped = ((gx % cellsAround) + cellsAround) % cellsAround;
            const float jx = 0.2f + 0.6f * Canvas::Noise(static_cast<float>(wrapped) + 0.5f,
                                                         static_cast<float>(gy) + 0.5f, seed);
            const float jy = 0.2f + 0.6f * Canvas::Noise(static_cast<float>(wrapped) + 0.5f,
                                                         static_cast<float>(gy) + 0.5f, seed + 3);
            const float distance =
                glm::length(engine::Vec2(static_cast<float>(gx) + jx - x, static_cast<float>(gy) + jy - y));
            if (distance < nearest) {
                nearest = distance;
                size = 0.26f + 0.1f * Canvas::Noise(static_cast<float>(wrapped) + 0.5f,
                                                    static_cast<float>(gy) + 0.5f, seed + 5);
            }
        }
    // Three gaps around the cell's middle, turned differently from cell to cell; at its deepest a
    // gap cuts the ring to a fifth.
    const float angle = std::atan2(y - std::floor(y) - 0.5f, x - std::floor(x) - 0.5f);
    const float gaps =
        Smooth(0.55f, 0.8f, 0.5f + 0.5f * std::sin(angle * 3.0f + static_cast<float>(cx * 7 + cy * 3)));
    // For size 0.3 the inside tint is full to 0.15 and gone by 0.225, and the ring is full from
    // 0.21 to 0.3 and gone by 0.38.
    inner = 1.0f - Smooth(size * 0.5f, size * 0.75f, nearest);
    const float ring =
        Smooth(size * 0.55f, size * 0.7f, nearest) * (1.0f - Smooth(size, size + 0.08f, nearest));
    return ring * (1.0f - 0.8f * gaps);
}

}  // namespace

// These values fill the coat's fields by position, as in the three coats below.
CatCoat CatCoat::TigerOrange() {
    return {"TigerOrange",
            {0.93f, 0.50f, 0.11f},
            {0.78f, 0.36f, 0.06f},
            {0.97f, 0.94f, 0.88f},
            {0.07f, 0.05f, 0.04f},
            {0.88f, 0.66f, 0.14f},
            {0.80f, 0.45f, 0.45f},
            {0.96f, 0.86f, 0.80f},
            Markings::Stripes,
            0.0f,
            1.0f,
            11};
}

CatCoat CatCoat::TigerWhite() {
    return {"TigerWhite",
            {0.95f, 0.94f, 0.90f},
            {0.87f, 0.86f, 0.83f},
            {1.0f, 1.0f, 0.98f},
            {0.20f, 0.20f, 0.23f},
            {0.35f, 0.62f, 0.92f},
            {0.90f, 0.60f, 0.62f},
            {0.96f, 0.84f, 0.84f},
            Markings::Stripes,
            0.0f,
            0.9f,
            23};
}

CatCoat CatCoat::Panther() {
    return {"Panther",
            {0.10f, 0.10f, 0.12f},
            {0.07f, 0.07f, 0.09f},
            {0.13f, 0.13f, 0.15f},
            {0.035f, 0.035f, 0.045f},
            {0.98f, 0.82f, 0.08f},
            {0.14f, 0.13f, 0.14f},
            {0.22f, 0.18f, 0.20f},
            Markings::Rosettes,
            0.6f,
            1.0f,
            37};
}

CatCoat CatCoat::SnowLeopard() {
    return {"SnowLeopard",
            {0.82f, 0.82f, 0.79f},
            {0.74f, 0.74f, 0.71f},
            {0.96f, 0.96f, 0.95f},
            {0.20f, 0.20f, 0.22f},
            {0.62f, 0.76f, 0.66f},
            {0.74f, 0.54f, 0.54f},
            {0.92f, 0.87f, 0.85f},
            Markings::Rosettes,
            0.0f,
            1.0f,
            41};
}

services::DecodedImage CatCoat::Paint(uint32_t size) const {
    Canvas canvas(size);
    const bool stripes = markings == Markings::Stripes;
    // Fur: the base shading from back to belly, with a little grain.
    const auto fur = [&](float underside, float grainU, float grainV) {
        // Three tones by depth: `back` turns to `base` by 0.45 and `base` to `belly` between 0.62
        // and 0.82. The grain is centred on zero and changes brightness by at most 4 percent.
        engine::Vec3 color = glm::mix(back, base, Smooth(0.0f, 0.45f, underside));
        color = glm::mix(color, belly, Smooth(0.62f, 0.82f, underside));
        color += sheen * engine::Vec3(0.13f, 0.15f, 0.2f) * (1.0f - Smooth(0.05f, 0.3f, underside));
        const float grain = Canvas::Noise(grainU * 40.0f, grainV * 40.0f, seed + 1, 40) - 0.5f;
        return color * (1.0f + 0.08f * grain);
    };
    // Marks over fur: `amount` of the marking colour; rosettes also tint what they enclose.
    const auto mark = [&](engine::Vec3 color, float amount) { return glm::mix(color, marking, amount); };
    // `salt` shifts the seed so regions differ. The enclosed tint goes on before the ring, which
    // is then drawn over it.
    const auto spots = [&](engine::Vec3 color, float u, float v, int around, float along, uint32_t salt,
                           float fade) {
        float inner = 0.0f;
        const float ring = Rosettes(u, v, around, along, seed + salt, inner) * (1.0f - fade);
        color = glm::mix(color, color * engine::Vec3(0.86f, 0.8f, 0.74f), inner * (1.0f - fade));
        return mark(color, ring);
    };

    canvas.Fill(CatLayout::Torso(), [&](float u, float v) {
        const float under = Underside(u);
        engine::Vec3 color = fur(under, u, v);
        // `density` scales the count: 9 bands along the torso at 1.0, 8.1 at 0.9.
        if (stripes) return mark(color, Stripes(v, u, under, 9.0f * density, seed));
        return spots(color, u, v, 14, 12.0f * density, 0, Smooth(0.6f, 0.85f, under));
    });
    const auto leg = [&](float u, float v) {
        const float under = Underside(u);
        // The range 0.3..0.8 keeps the legs clear of the pure back colour.
        engine::Vec3 color = fur(0.3f + 0.5f * under, u, v);
        color = glm::mix(color, belly, Smooth(0.75f, 1.0f, v) * 0.6f);
        if (stripes) return mark(color, Stripes(v, u, 0.4f + 0.5f * under, 4.5f * density, seed + 2));
        return spots(color, u, v, 6, 5.0f * density, 2, Smooth(0.7f, 0.9f, under) + Smooth(0.8f, 1.0f, v));
    };
    canvas.Fill(CatLayout::FrontLeg(), leg);
    canvas.Fill(CatLayout::HindLeg(), leg);
    canvas.Fill(CatLayout::Tail(), [&](float u, float v) {
        const float under = Underside(u);
        engine::Vec3 color = fur(0.2f + 0.6f * under, u, v);
        const float tip = Smooth(0.86f, 0.9f, v);
        if (stripes) {
            const float ring = Smooth(0.55f, 0.62f, 0.5f + 0.5f * std::sin(kTau * v * 6.0f * density));
            // The larger mask wins, so a ring under the dark tip can't push the amount past 1.
            return mark(color, std::max(ring * Smooth(0.15f, 0.3f, v), tip));
        }
        return mark(spots(color, u, v, 4, 9.0f, 4, 0.0f), tip);
    });
    canvas.Fill(CatLayout::Head(), [&](float u, float v) {
        const float under = Underside(u);
        engine::Vec3 color = fur(under * 0.9f, u, v);
        // A pale patch over each eye.
        const float brow =
            Smooth(0.8f, 0.95f, v) * Smooth(0.2f, 0.3f, under) * (1.0f - Smooth(0.45f, 0.55f, under));
        color = glm::mix(color, belly, brow * 0.8f);
        if (stripes) {
            const float forehead = Smooth(0.4f, 0.9f, v) * (1.0f - Smooth(0.3f, 0.5f, under));
            // `under` is equal either side of u = 0.5, so its share in the phase slants the bands
            // the same way on both halves, mirrored.
            const float band = Smooth(0.7f, 0.78f, 0.5f + 0.5f * std::sin(kTau * (v * 5.0f + under * 2.5f)));
            const float cheek =
                Smooth(0.45f, 0.55f, under) * (1.0f - Smooth(0.7f, 0.8f, under)) * Smooth(0.3f, 0.6f, v);
            const float streak = Smooth(0.72f, 0.8f, 0.5f + 0.5f * std::sin(kTau * (under * 9.0f + v)));
            return mark(color, std::max(forehead * band, cheek * streak));
        }
        return spots(color, u, v, 10, 5.0f, 6, Smooth(0.6f, 0.8f, under));
    });
    canvas.Fill(CatLayout::Cheek(), [&](float u, float v) {
        engine::Vec3 color = glm::mix(base, belly, 0.75f);
        if (!stripes) return color;
        // One region serves both cheeks, whose outer sides face opposite ways, so the streaks are
        // drawn around 0.25 and 0.75 alike.
        const float outer = std::min(std::abs(u - 0.25f), std::abs(u - 0.75f));
        const float streak = Smooth(0.8f, 0.86f, 0.5f + 0.5f * std::sin(kTau * v * 4.0f));
        return mark(color, streak * (1.0f - Smooth(0.03f, 0.07f, outer)));
    });
    canvas.Fill(CatLayout::Muzzle(), [&](float u, float v) {
        const float whiskerDots =
            Smooth(0.7f, 0.8f, Canvas::Noise(u * 24.0f, v * 8.0f, seed + 9, 24)) * Smooth(0.5f, 0.7f, v);
        return mark(belly, whiskerDots * 0.5f);
    });
    canvas.Fill(CatLayout::Nose(), [&](float, float v) { return nose * (0.8f + 0.2f * v); });
    canvas.Fill(CatLayout::Eye(), [&](float u, float v) {
        const float pupil = Smooth(0.84f, 0.88f, v);
        const float shine = Smooth(0.7f, 0.75f, v) * (1.0f - Smooth(0.08f, 0.12f, std::abs(u - 0.62f)));
        const engine::Vec3 color = glm::mix(eye * 0.55f, eye, Smooth(0.5f, 0.8f, v));
        // The shine is mixed in last so it lies over the pupil.
        return glm::mix(glm::mix(color, engine::Vec3(0.02f), pupil), engine::Vec3(1.0f), shine * 0.8f);
    });
    canvas.Fill(CatLayout::Ear(), [&](float, float v) {
        // The front (v near 1) is the inner ear; the back is dark, a tiger with a pale spot on it.
        const float front = Smooth(0.5f, 0.6f, v);
        const engine::Vec3 outer = stripes ? marking : glm::mix(base, marking, 0.5f);
        // The spot is full below v 0.15 and gone by 0.22; the inner ear is blended last and covers
        // everything above 0.6.
        const float spot = stripes ? 1.0f - Smooth(0.15f, 0.22f, v) : 0.0f;
        return glm::mix(glm::mix(outer, belly, spot), innerEar, front);
    });
    canvas.Fill(CatLayout::Paw(), [&](float u, float v) { return fur(0.7f, u, v); });
    return canvas.image();
}

}  // namespace creatures
