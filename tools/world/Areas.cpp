/*
 * Builds the ground, water and scattered props of the eight levels and appends one model per level
 * to the catalogue. An Area is a recipe that a builder such as Forest() fills in: a height
 * function, a paint function, an optional water level and a scenery function. AddAreas samples the
 * height function into a Heightfield first, because the terrain mesh and the scenery both work
 * from that field. The lambdas of one area hold copies of the same Noise, so scenery that tests
 * Edge sees the very rim that raised the ground. The props are function statics, so the pointers
 * handed to Scatter outlive the builder.
 */
#include "tools/world/Areas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/world/Heightfield.h"
#include "tools/world/Nature.h"
#include "tools/world/Noise.h"

namespace world {

namespace {

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The weight is clamped, so a product or sum that strays outside 0 to 1 can't overshoot either
// colour. Alpha is blended along with the other channels.
Vec4 Mix(const Vec4& a, const Vec4& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// A colour a few percent lighter or darker from place to place, so no stretch of ground is flat paint.
Vec4 Mottle(const Vec4& color, const Noise& noise, float x, float z, float amount) {
    // One noise unit spans about 9 m here. The three channels share the factor, so brightness
    // shifts while the hue holds, and alpha is left alone.
    const float f = 1.0f + amount * noise.Fractal(x * 0.11f, z * 0.11f, 3);
    return {color.r * f, color.g * f, color.b * f, color.a};
}

// Distance from the middle measured as a rounded square, wobbled so the edge never looks ruled.
float Edge(const Noise& noise, float x, float z) {
    // The sixth-power norm is close to the larger of |x| and |z| but rounds the corners: (60, 0)
    // gives 60, while (60, 60) gives 60 * 2^(1/6), about 67. Before the wobble, a rim that starts
    // at 60 therefore meets the diagonal near (53, 53).
    const float d = std::pow(std::pow(std::abs(x), 6.0f) + std::pow(std::abs(z), 6.0f), 1.0f / 6.0f);
    return d + 4.0f * noise.Fractal(x * 0.03f + 40.0f, z * 0.03f, 2);
}

// 0 in the middle where the player starts, 1 from `to` metres out: the interior's bumps fade in.
float Calm(float x, float z, float from = 10.0f, float to = 42.0f) {
    // Uses the true round distance, unlike Edge. With the defaults a bump 26 m out keeps half its
    // height, as 26 is midway between 10 and 42.
    return Smooth(from, to, std::sqrt(x * x + z * z));
}

// Distance from (x, z) to the line z = amplitude * sin(x / wavelength) + offset, good near it.
float DistanceToWave(float x, float z, float amplitude, float wavelength, float offset) {
    // Dividing the gap along z by the length of the curve's tangent turns it into a distance
    // across the curve. With amplitude 12, wavelength 22 and offset 4, the point (0, 7) is 3 m off
    // along z, the slope is 0.545, and the result is 3 / 1.139, about 2.6 m.
    const float slope = amplitude / wavelength * std::cos(x / wavelength);
    return std::abs(z - amplitude * std::sin(x / wavelength) - offset) / std::sqrt(1.0f + slope * slope);
}

// A flat-topped hill with steep sides: mesas, rock pillars.
struct Butte {
    // The radius reaches the middle of the side slope, not its foot, which lies 1.5 m further out.
    float x, z, radius, height;
};

// The highest of `buttes` over (x, z); `wobble` (metres) moves their edges in and out.
float ButteHeight(const std::vector<Butte>& buttes, float x, float z, float wobble) {
    // Starting from 0 means the result is never negative, so a caller taking the maximum with it
    // also fills in ground that dips below 0.
    float h = 0.0f;
    for (const Butte& b : buttes) {
        const float d = std::hypot(x - b.x, z - b.z) + wobble;
        // A butte of radius 9 and height 9 is full height up to 7.5 m from its centre, 4.5 m high
        // at 9 m and gone at 10.5 m. Keeping the larger value rather than the sum leaves
        // overlapping hills flat-topped. A positive wobble lengthens d and so pulls the side
        // inwards.
        h = std::max(h, b.height * (1.0f - Smooth(b.radius - 1.5f, b.radius + 1.5f, d)));
    }
    return h;
}

// What one level needs before any mesh exists. The functions are kept by value and run after the
// builder has returned, so their lambdas must capture locals by copy, not by reference.
struct Area {
    std::string file;
    std::function<float(float, float)> height;
    Heightfield::Painter paint;
    // Empty means the area gets no water sheet, and then the two water fields below go unread.
    std::optional<float> waterLevel;
    Vec4 waterColor{1.0f};
    // z from which the water sheet starts (the docks' sea), or the whole area.
    float waterFrom = -Heightfield::kHalfSize;
    // Called for every area without a test, so each builder has to set it: calling an empty
    // std::function throws.
    std::function<void(const Heightfield&, MeshBuilder&)> scenery;
};

// The lowest corner of the cell under (x, z).
float LowestAround(const Heightfield& field, float x, float z) {
    // World coordinates run from -kHalfSize, so adding it and dividing by the cell size gives a
    // position counted in cells from the corner of the map.
    const float fi = (x + Heightfield::kHalfSize) / Heightfield::kCellSize;
    const float fj = (z + Heightfield::kHalfSize) / Heightfield::kCellSize;
    // Stopping at kCells - 1 keeps i + 1 and j + 1 on the last row of corners even for a point
    // right on the far border.
    const int i = std::clamp(static_cast<int>(fi), 0, Heightfield::kCells - 1);
    const int j = std::clamp(static_cast<int>(fj), 0, Heightfield::kCells - 1);
    return std::min({field.HeightAt(i, j), field.HeightAt(i + 1, j), field.HeightAt(i, j + 1),
                     field.HeightAt(i + 1, j + 1)});
}

// Props dropped on a jittered grid wherever `place` says, each sunk to the lowest corner of its
// cell so none floats on a slope. `place` gives the prop for a spot, or nothing.
void Scatter(const Heightfield& field, MeshBuilder& out, uint32_t seed, float spacing,
             const std::function<const MeshBuilder*(float x, float z, float h, float pick)>& place) {
    // Draws are looked up by grid indices rather than taken in sequence, so a spot that place
    // rejects doesn't shift the props after it. A changed spacing, though, moves the whole layout.
    const Noise noise(seed);
    // The grid begins 2 m inside the border, and rounding down keeps its last step within the same
    // margin on the far side. With a half size of 80 and a spacing of 10 that is 156 / 10, so 15
    // steps each way.
    const int steps = static_cast<int>(2.0f * (Heightfield::kHalfSize - 2.0f) / spacing);
    for (int j = 0; j < steps; ++j) {
        for (int i = 0; i < steps; ++i) {
            const float x =
                -Heightfield::kHalfSize + 2.0f + (static_cast<float>(i) + noise.Hash(i, j)) * spacing;
            // The indices are swapped and shifted so that z's jitter isn't the same number as x's.
            // The draws for pick, yaw and scale below use other index patterns for the same
            // reason.
            const float z =
                -Heightfield::kHalfSize + 2.0f + (static_cast<float>(j) + noise.Hash(j, i + 999)) * spacing;
            // The height is found before place is called, so the rules there judge the lowest
            // corner of the cell, not the ground exactly under the prop.
            const float h = LowestAround(field, x, z);
            const MeshBuilder* prop = place(x, z, h, noise.Hash(i * 7 + 3, j * 5 + 1));
            if (prop == nullptr) continue;
            const float yaw = 360.0f * noise.Hash(i + 555, j);
            const float scale = 0.8f + 0.45f * noise.Hash(i, j + 333);
            // The extra 0.1 m buries the prop's foot a little even on level ground. The prop is
            // added to one shared mesh, so its pointer needs to stay valid only until this call is
            // done.
            out.Add(At({x, h - 0.1f, z}, {0, yaw, 0}, Vec3(scale)), *prop);
        }
    }
}

// [SECTION] The areas

Area Forest() {
    // The same noise shapes the ground, mottles its paint and wobbles the tree line. Scatter gets
    // its own seed, 101.
    const Noise noise(100);
    Area area;
    area.file = "map/area0_forest.glb";
    // Two winding tracks: the first runs along X, and the second swaps x and z to run along Z.
    // Height and paint both ask this function, so the trodden dip and its dirt stay together.
    auto path = [](float x, float z) {
        return std::min(DistanceToWave(x, z, 12.0f, 22.0f, 4.0f), DistanceToWave(z, x, 9.0f, 27.0f, -6.0f));
    };
    // Hills fade out at the centre through Calm, while the track is cut everywhere. The rim adds
    // nothing until Edge reaches 54, and its last factor makes the crest uneven.
    area.height = [=](float x, float z) {
        const float edge = Edge(noise, x, z);
        const float hills = 2.4f * noise.Fractal(x / 38.0f, z / 38.0f, 3) * Calm(x, z);
        const float rim =
            17.0f * Smooth(54.0f, 76.0f, edge) * (0.8f + 0.3f * noise.Fractal(x / 20.0f, z / 20.0f, 2));
        const float track = -0.25f * (1.0f - Smooth(1.5f, 3.5f, path(x, z)));
        return hills + rim + track;
    };
    area.paint = [=](float x, float z, float h, const Vec3& n) {
        const Vec4 grass = Mix(Srgb(84, 150, 56), Srgb(64, 122, 46), Smooth(-1.0f, 6.0f, h));
        const Vec4 dirt = Srgb(140, 104, 68);
        const Vec4 rock = Srgb(118, 112, 100);
        // Layers are painted from the bottom up, so rock on steep ground covers both dirt and
        // grass. For a unit normal, n.y of 0.82 is a slope of about 35 degrees and 0.7 about 46,
        // the range over which rock takes over.
        Vec4 c = Mix(grass, dirt, 1.0f - Smooth(1.2f, 3.2f, path(x, z)));
        c = Mix(c, rock, Smooth(0.82f, 0.7f, n.y));
        return Mottle(c, noise, x, z, 0.1f);
    };
    // Built once and not captured by the lambdas, since [=] skips statics. The addresses returned
    // to Scatter therefore stay good after this function ends.
    static const MeshBuilder broadleaf[] = {BroadleafTree(1), BroadleafTree(2)};
    static const MeshBuilder pine = PineTree(3, false);
    static const MeshBuilder bush = Bush(4);
    area.scenery = [=](const Heightfield& field, MeshBuilder& out) {
        Scatter(field, out, 101, 10.0f, [=](float x, float z, float, float pick) -> const MeshBuilder* {
            const float edge = Edge(noise, x, z);
            // The trees keep to a ring on the rim. One pick decides both whether a prop stands
            // here and which: below 0.45 nothing, then the two broadleaf trees split at 0.58, pine
            // from 0.7 and bush from 0.9.
            if (edge < 56.0f || edge > 78.0f || pick < 0.45f) return nullptr;
            return pick < 0.7f ? &broadleaf[pick < 0.58f ? 0 : 1] : pick < 0.9f ? &pine : &bush;
        });
    };
    return area;
}

Area Village() {
    const Noise noise(200);
    Area area;
    area.file = "map/area1_village.glb";
    // A fourth-power norm, rounder than Edge and without its wobble: (18, 0) gives 18, but (18,
    // 18) gives about 21.4. Height and paint share it, so the paving fits the levelled ground.
    auto square = [](float x, float z) {
        return std::pow(std::pow(std::abs(x), 4.0f) + std::pow(std::abs(z), 4.0f), 0.25f);
    };
    auto road = [](float x, float z) { return std::min(std::abs(x), std::abs(z)); };
    area.height = [=](float x, float z) {
        const float edge = Edge(noise, x, z);
        const float ground = 1.2f * noise.Fractal(x / 30.0f, z / 30.0f, 3) * Calm(x, z, 20.0f, 50.0f);
        const float rim =
            12.0f * Smooth(52.0f, 78.0f, edge) * (0.8f + 0.3f * noise.Fractal(x / 25.0f, z / 25.0f, 2));
        // The square's factor holds the bumps at zero up to 16 m and lets them back by 24 m. It
        // isn't applied to the rim, which is still zero that close in.
        return ground * Smooth(16.0f, 24.0f, square(x, z)) + rim;
    };
    area.paint = [=](float x, float z, float h, const Vec3& n) {
        const Vec4 grass = Mix(Srgb(104, 168, 66), Srgb(80, 140, 54), Smooth(0.0f, 8.0f, h));
        // Cobbles: neighbouring corners alternate a little, which reads as laid stones.
        const float cobble =
            ((static_cast<int>(std::floor(x / 2.5f)) + static_cast<int>(std::floor(z / 2.5f))) & 1) ? 0.93f
                                                                                                    : 1.05f;
        const Vec4 stone = Srgb(164, 152, 134) * Vec4(cobble, cobble, cobble, 1.0f);
        const Vec4 dirt = Srgb(156, 124, 88);
        Vec4 c = Mix(grass, dirt, 1.0f - Smooth(2.0f, 3.5f, road(x, z)));
        // Painted after the dirt, so the paving covers the crossing of the two roads in the
        // middle.
        c = Mix(c, stone, 1.0f - Smooth(17.0f, 19.0f, square(x, z)));
        c = Mix(c, Srgb(120, 116, 104), Smooth(0.8f, 0.65f, n.y));
        return Mottle(c, noise, x, z, 0.07f);
    };
    static const MeshBuilder broadleaf = BroadleafTree(5);
    static const MeshBuilder bush = Bush(6);
    area.scenery = [=](const Heightfield& field, MeshBuilder& out) {
        Scatter(field, out, 201, 11.0f, [=](float x, float z, float, float pick) -> const MeshBuilder* {
            const float edge = Edge(noise, x, z);
            // Props keep to the rim, leaving the square, roads and building ground clear. Picks
            // from 0.55 give a tree and from 0.8 a bush.
            if (edge < 58.0f || edge > 78.0f || pick < 0.55f) return nullptr;
            return pick < 0.8f ? &broadleaf : &bush;
        });
    };
    return area;
}

Area Desert() {
    const Noise noise(300);
    Area area;
    area.file = "map/area2_desert.glb";
    static const std::vector<Butte> mesas = {
        {-36, 28, 9, 9}, {38, -30, 11, 12}, {30, 38, 6, 7}, {-30, -40, 7, 8}};
    // The noise moves the mesas' sides by an amount that varies from place to place, which breaks
    // up their round outline.
    auto mesaHeight = [=](float x, float z) {
        return ButteHeight(mesas, x, z, 2.0f * noise.Fractal(x / 6.0f, z / 6.0f, 2));
    };
    area.height = [=](float x, float z) {
        const float edge = Edge(noise, x, z);
        const float wave =
            std::sin((x * 0.7f + z * 0.35f) / 8.0f + 2.5f * noise.Fractal(x / 40.0f, z / 40.0f, 2));
        // Ridges form where the sine crosses zero, and the power of 1.6 hollows the slopes between
        // them. Away from the calm centre, wave = 0 gives the full 2.6 m and wave = 0.5 about 0.86
        // m.
        const float dunes = 2.6f * std::pow(1.0f - std::abs(wave), 1.6f) * Calm(x, z, 8.0f, 38.0f);
        // The rim is a wall of mesas: flat-topped, steep sided.
        const float rim = 22.0f * Smooth(60.0f, 68.0f, edge);
        // The highest shape wins. Adding them instead would carry the dunes up onto the mesas and
        // spoil their flat tops.
        return std::max({dunes, mesaHeight(x, z), rim});
    };
    area.paint = [=](float x, float z, float h, const Vec3& n) {
        const Vec4 sand = Mix(Srgb(204, 164, 104), Srgb(232, 200, 138), Smooth(0.0f, 2.4f, h));
        const int band = static_cast<int>(std::floor(h / 1.6f + 0.3f * noise.Value(x / 9.0f, z / 9.0f)));
        const Vec4 rock = (band & 1) ? Srgb(186, 104, 64) : Srgb(160, 84, 52);
        // Steepness alone would leave flat mesa tops sandy, so height counts as well. Dunes stop
        // at 2.6 m, below the 3 m where that second rule begins.
        const float rocky = std::max(Smooth(0.86f, 0.7f, n.y), Smooth(3.0f, 4.0f, h));
        return Mottle(Mix(sand, rock, rocky), noise, x, z, 0.06f);
    };
    static const MeshBuilder palm = PalmTree(7);
    static const MeshBuilder dead = DeadTree(8);
    static const MeshBuilder boulder = Rock(0, Srgb(176, 104, 70));
    area.scenery = [=](const Heightfield& field, MeshBuilder& out) {
        Scatter(field, out, 301, 13.0f, [=](float x, float z, float h, float pick) -> const MeshBuilder* {
            const float r = std::hypot(x, z);
            // The height limit keeps props off the mesas, since dunes can't exceed 2.6 m. The
            // middle 24 m stay open round the player's start.
            if (r < 24.0f || Edge(noise, x, z) > 58.0f || h > 3.0f || pick < 0.7f) return nullptr;
            return pick < 0.8f ? &palm : pick < 0.88f ? &dead : &boulder;
        });
    };
    return area;
}

Area Snow() {
    const Noise noise(400);
    Area area;
    area.file = "map/area3_snow.glb";
    area.height = [=](float x, float z) {
        const float edge = Edge(noise, x, z);
        const float hills = 3.2f * noise.Fractal(x / 34.0f, z / 34.0f, 4) * Calm(x, z);
        const float rim =
            24.0f * Smooth(54.0f, 76.0f, edge) * (0.75f + 0.4f * noise.Fractal(x / 16.0f, z / 16.0f, 3));
        return hills + rim;
    };
    // Normalised so that the dot product below is a cosine. Flat ground gives about 0.78, which
    // Smooth turns into a blend about 85% of the way to white.
    const Vec3 sun = glm::normalize(Vec3(0.5f, 0.75f, 0.35f));
    area.paint = [=](float x, float z, float, const Vec3& n) {
        const float lit = glm::dot(n, sun);
        // White where the sun falls, blue where the slope turns away from it.
        Vec4 c = Mix(Srgb(160, 184, 226), Srgb(244, 248, 255), Smooth(0.55f, 0.85f, lit));
        c = Mix(c, Srgb(112, 120, 136), Smooth(0.72f, 0.58f, n.y));
        return Mottle(c, noise, x, z, 0.03f);
    };
    static const MeshBuilder pines[] = {PineTree(9, true), PineTree(10, true)};
    static const MeshBuilder boulder = Rock(0, Srgb(118, 124, 138));
    area.scenery = [=](const Heightfield& field, MeshBuilder& out) {
        Scatter(field, out, 401, 10.5f, [=](float x, float z, float, float pick) -> const MeshBuilder* {
            const float edge = Edge(noise, x, z);
            const float r = std::hypot(x, z);
            // Two rules share one pick: the rim takes picks above 0.4, the interior beyond 30 m
            // only those above 0.9. Interior pines are therefore the second model, as the first
            // needs a pick below 0.7.
            const bool slope = edge > 54.0f && edge < 78.0f && pick > 0.4f;
            const bool inside = r > 30.0f && edge < 54.0f && pick > 0.9f;
            if (!slope && !inside) return nullptr;
            return pick > 0.96f ? &boulder : &pines[pick < 0.7f ? 0 : 1];
        });
    };
    return area;
}

// The quay runs to z = 26, then drops to the sea bed; a breakwater closes the sea off.
constexpr float kQuayEdge = 26.0f;
// Shared by the water sheet and the paint, which uses it to tell exposed rock from the bed.
constexpr float kSeaLevel = -1.4f;

Area Docks() {
    const Noise noise(500);
    Area area;
    area.file = "map/area4_docks.glb";
    area.height = [=](float x, float z) {
        const float edge = Edge(noise, x, z);
        const float quay = 0.04f * noise.Value(x / 5.0f, z / 5.0f);
        const float sea = -5.5f + 0.8f * noise.Fractal(x / 15.0f, z / 15.0f, 2);
        // The sea side: a rock breakwater rising out of the water; the land sides: a concrete wall,
        // carried on past the quay's edge to meet the breakwater.
        const float breakwater =
            (2.5f + 7.0f * Smooth(0.0f, 10.0f, edge - 66.0f)) * Smooth(62.0f, 68.0f, edge);
        // The breakwater is measured up from the bed at -5.5. From 2.5 + 7 it tops out at 4 m, and
        // it breaks the surface, needing 4.1 m of rise, at an edge of about 69.
        float h = z < kQuayEdge ? quay : std::max(sea, breakwater - 5.5f);
        // Using -z instead of |z| leaves the seaward side without a wall.
        const float wall = 7.0f * Smooth(60.0f, 64.0f, std::max(std::abs(x), -z));
        // The test for wall > 0 matters in the strip from z = 26 to 34: without it, the maximum
        // with a zero wall would lift the sea bed to 0, above the water.
        if (z < kQuayEdge + 8.0f && wall > 0.0f) h = std::max(h, wall);
        return h;
    };
    area.paint = [=](float x, float z, float h, const Vec3& n) {
        const Vec4 concrete = Srgb(158, 158, 152);
        const Vec4 bed = Srgb(86, 96, 84);
        const Vec4 rock = Srgb(104, 100, 94);
        Vec4 c = z < kQuayEdge - 0.1f ? concrete : (h > kSeaLevel + 0.3f ? rock : bed);
        // An asphalt road runs along the quay, between its edge and the container bays.
        const bool quay = z < kQuayEdge - 0.1f && h < 1.0f;
        // The road's centre line is z = -10; asphalt is solid for 5.5 m either side and gone by 7
        // m.
        if (quay) c = Mix(c, Srgb(92, 94, 98), 1.0f - Smooth(5.5f, 7.0f, std::abs(z + 10.0f)));
        // Comes after the road so that the land walls get their own grey over whatever was painted
        // below.
        if (h > 1.0f && z < kQuayEdge) c = Srgb(128, 128, 124);
        c = Mix(c, Srgb(96, 96, 92), Smooth(0.8f, 0.6f, n.y) * (z < kQuayEdge ? 1.0f : 0.0f));
        return Mottle(c, noise, x, z, 0.06f);
    };
    area.waterLevel = kSeaLevel;
    area.waterColor = Srgb(40, 110, 150, 0.8f);
    // Starts 1 m inside the quay, so the sheet's border is tucked under the quay's surface and no
    // gap shows along the drop.
    area.waterFrom = kQuayEdge - 1.0f;
    // Uses fixed heights and ignores the field, which works because the quay is level but for a
    // 0.04 m ripple. Changing the quay's height means changing the numbers here.
    area.scenery = [](const Heightfield&, MeshBuilder& out) {
        const Vec4 yellow = Srgb(236, 196, 40);
        const Vec4 kerb = Srgb(190, 186, 176);
        const Vec4 iron = Srgb(52, 56, 62);
        // The quay's edge: a kerb with bollards.
        out.Box(At({0, 0.12f, kQuayEdge - 0.3f}), Vec3(0), {116.0f, 0.3f, 0.6f}, kerb);
        for (int i = -5; i <= 5; ++i) {
            out.Cylinder(At({static_cast<float>(i) * 10.0f, 0.2f, kQuayEdge - 1.2f}), 0.25f, 0.2f, 0.6f, 8,
                         iron);
            out.Cylinder(At({static_cast<float>(i) * 10.0f, 0.8f, kQuayEdge - 1.2f}), 0.32f, 0.32f, 0.1f, 8,
                         iron);
        }
        // Painted bays for the containers: two rows of outlines, 6.5 m by 3 m.
        const float line = 0.25f;
        // The 90 degree turn lays the 6.5 m sides along Z. Lines centred at y = 0.03 and 0.04
        // thick reach 0.05, a little above the quay's zero level, so that they show as paint.
        for (int row = 0; row < 2; ++row) {
            for (int bay = -4; bay <= 4; ++bay) {
                if (bay == 0) continue;  // the way through to the quay
                const Vec3 c(static_cast<float>(bay) * 8.0f, 0.03f, row == 0 ? -30.0f : -38.0f);
                const Mat4 place = At(c, {0, 90, 0});
                out.Box(place, {0, 0, -1.5f}, {6.5f, 0.04f, line}, yellow);
                out.Box(place, {0, 0, 1.5f}, {6.5f, 0.04f, line}, yellow);
                out.Box(place, {-3.25f, 0, 0}, {line, 0.04f, 3.0f}, yellow);
                out.Box(place, {3.25f, 0, 0}, {line, 0.04f, 3.0f}, yellow);
            }
        }
    };
    return area;
}

Area Canyon() {
    const Noise noise(600);
    Area area;
    area.file = "map/area5_canyon.glb";
    static const std::vector<Butte> pillars = {{22, -30, 3.5f, 11}, {-20, 34, 3, 9}, {-28, -18, 2.5f, 7}};
    // The floor, pillars and walls are worked out separately and the highest is kept.
    area.height = [=](float x, float z) {
        const float edge = Edge(noise, x, z);
        // The gorge winds along Z; its walls close in at both ends.
        const float across = std::abs(x - 10.0f * std::sin(z / 28.0f) * Calm(x, z, 0.0f, 30.0f));
        // Gentle bumps for the floor. The maximum with the pillars further down cuts their hollows
        // off at 0.
        float h = 0.9f * noise.Fractal(x / 25.0f, z / 25.0f, 3) * Calm(x, z);
        // Reaching the top a little early leaves a flat table above the walls.
        const float wall =
            34.0f *
            std::min(1.0f, 1.15f * std::max(Smooth(46.0f, 62.0f,
                                                   across + 6.0f * noise.Fractal(z / 14.0f, x / 14.0f, 2)),
                                            Smooth(56.0f, 72.0f, edge)));
        h = std::max(h, ButteHeight(pillars, x, z, 0.0f));
        // Strata: the walls climb in ledges.
        const float step = 4.0f;
        // A ledge stays flat for the first 55% of each 4 m, then climbs to meet the next, so there
        // is no jump. A wall of 15 gives 12 + 4 * 0.42, about 13.7; the full 34 gives 32, the
        // height of the table.
        const float ledges =
            std::floor(wall / step) * step + step * Smooth(0.55f, 1.0f, std::fmod(wall, step) / step);
        return std::max(h, ledges);
    };
    area.paint = [=](float x, float z, float h, const Vec3& n) {
        const Vec4 bands[] = {Srgb(178, 84, 52), Srgb(204, 116, 70), Srgb(152, 70, 46), Srgb(214, 138, 88)};
        const int band = static_cast<int>(std::floor(h / 2.0f + 0.4f * noise.Value(x / 12.0f, z / 12.0f)));
        // The remainder of a negative number is negative in C++, and noise can push the band below
        // zero near h = 0. Adding 4 and reducing again maps -1 to 3, a valid index.
        const Vec4 wall = bands[((band % 4) + 4) % 4];
        const Vec4 floor = Srgb(198, 138, 92);
        Vec4 c = Mix(floor, wall, std::max(Smooth(0.9f, 0.75f, n.y), Smooth(1.5f, 2.5f, h)));
        // The tops of the walls, flat and sun-bleached: one colour, not the strata cut across.
        c = Mix(c, Srgb(206, 128, 82), Smooth(29.0f, 31.0f, h) * Smooth(0.9f, 0.97f, n.y));
        return Mottle(c, noise, x, z, 0.07f);
    };
    static const MeshBuilder boulders[] = {Rock(0, Srgb(170, 86, 56)), Rock(1, Srgb(150, 76, 50))};
    static const MeshBuilder dead = DeadTree(17);
    area.scenery = [=](const Heightfield& field, MeshBuilder& out) {
        Scatter(field, out, 601, 12.0f, [=](float x, float z, float h, float pick) -> const MeshBuilder* {
            // The height limit keeps props on the canyon floor, off the ledges and pillars.
            if (std::hypot(x, z) < 20.0f || h > 1.5f || pick < 0.75f) return nullptr;
            return pick < 0.85f ? &boulders[0] : pick < 0.95f ? &boulders[1] : &dead;
        });
    };
    return area;
}

// Height, paint and scenery are balanced round this level: raising it floods more ground and moves
// the mud and the props with it.
constexpr float kSwampWater = -0.35f;

Area Swamp() {
    const Noise noise(700);
    Area area;
    area.file = "map/area6_swamp.glb";
    area.height = [=](float x, float z) {
        const float edge = Edge(noise, x, z);
        const float ground = 0.6f * noise.Fractal(x / 20.0f, z / 20.0f, 3) * Calm(x, z);
        // Pools sink where the noise is positive, but not close to the start, where Calm is 0, nor
        // under the rim. They hold no water of their own: one sheet covers the area and shows
        // wherever the ground dips below -0.35.
        const float pools = -1.8f * Smooth(0.02f, 0.25f, noise.Fractal(x / 22.0f + 5.0f, z / 22.0f, 3)) *
                            Calm(x, z, 12.0f, 24.0f) * (1.0f - Smooth(52.0f, 58.0f, edge));
        const float rim =
            15.0f * Smooth(54.0f, 76.0f, edge) * (0.7f + 0.4f * noise.Fractal(x / 18.0f, z / 18.0f, 2));
        return ground + pools + rim;
    };
    area.paint = [=](float x, float z, float h, const Vec3& n) {
        const Vec4 moss = Mix(Srgb(52, 88, 38), Srgb(40, 72, 34), Smooth(0.0f, 10.0f, h));
        const Vec4 mud = Srgb(104, 80, 50);
        const Vec4 deep = Srgb(58, 46, 32);
        // Both edges run downwards: moss at 0.2 turns to mud at the waterline, and the next line
        // carries the mud on to the deep colour at -1.2.
        Vec4 c = Mix(moss, mud, Smooth(0.2f, kSwampWater, h));
        c = Mix(c, deep, Smooth(kSwampWater, -1.2f, h));
        c = Mix(c, Srgb(70, 78, 52), Smooth(0.8f, 0.65f, n.y));
        return Mottle(c, noise, x, z, 0.1f);
    };
    area.waterLevel = kSwampWater;
    area.waterColor = Srgb(88, 110, 84, 0.85f);
    static const MeshBuilder trees[] = {BroadleafTree(18), BroadleafTree(19)};
    static const MeshBuilder dead = DeadTree(20);
    static const MeshBuilder bush = Bush(21);
    area.scenery = [=](const Heightfield& field, MeshBuilder& out) {
        Scatter(field, out, 701, 11.0f, [=](float x, float z, float h, float pick) -> const MeshBuilder* {
            const float edge = Edge(noise, x, z);
            // The height is the cell's lowest corner, so a prop needs its whole cell at least 0.1
            // m above the water.
            if (std::hypot(x, z) < 16.0f || edge > 78.0f || h < kSwampWater + 0.1f) return nullptr;
            // The rim is wooded, with about half the spots left bare, while the interior gets
            // sparse dead trees and bushes from picks of 0.88 up.
            if (edge > 55.0f)
                return pick < 0.5f ? nullptr : pick < 0.8f ? &trees[pick < 0.6f ? 0 : 1] : &bush;
            return pick < 0.88f ? nullptr : pick < 0.94f ? &dead : &bush;
        });
    };
    return area;
}

Area Yard() {
    const Noise noise(800);
    Area area;
    area.file = "map/area7_yard.glb";
    struct Heap {
        float x, z, radius, height;
    };
    static const Heap heaps[] = {
        {-30, 20, 8, 3.5f}, {28, 32, 6, 2.5f}, {34, -24, 9, 4.0f}, {-26, -34, 7, 3.0f}};
    area.height = [=](float x, float z) {
        float h = 0.05f * noise.Value(x / 4.0f, z / 4.0f);
        for (const Heap& p : heaps) {
            const float d = std::hypot(x - p.x, z - p.z) / p.radius;
            // A rounded dome that meets the floor at its radius. Halfway out on the first heap, d
            // = 0.5 leaves 0.75 * 3.5, about 2.6 m, before the noise roughens it. The heaps don't
            // overlap, so adding them is the same as taking the highest.
            if (d < 1.0f) h += p.height * (1.0f - d * d) * (0.8f + 0.4f * noise.Value(x / 1.7f, z / 1.7f));
        }
        // Retaining walls in two tiers all round.
        const float d = std::max(std::abs(x), std::abs(z));
        // Two steps of 6 m, at about 62 and 71 m out, give 12 m in total. The distance is a plain
        // square without noise, so these walls run straight.
        const float walls = 6.0f * Smooth(61.0f, 63.5f, d) + 6.0f * Smooth(70.0f, 72.5f, d);
        return std::max(h, walls);
    };
    area.paint = [=](float x, float z, float h, const Vec3& n) {
        const Vec4 concrete = Srgb(146, 146, 142);
        const Vec4 asphalt = Srgb(88, 90, 92);
        const Vec4 rust = Srgb(142, 92, 62);
        const Vec4 rubble = Srgb(164, 152, 136);
        // Two asphalt roads cross the yard, with a white line down the middle of each.
        const float lane = std::min(std::abs(x - 4.0f), std::abs(z + 6.0f));
        const float inside = std::max(std::abs(x), std::abs(z)) < 60.0f ? 1.0f : 0.0f;
        // The roads follow x = 4 and z = -6. Beyond 60 m the second term forces concrete, so the
        // asphalt doesn't run up the walls.
        Vec4 c = Mix(asphalt, concrete, std::max(Smooth(5.0f, 6.0f, lane), 1.0f - inside));
        c = Mix(c, Srgb(236, 236, 230), (1.0f - Smooth(0.3f, 0.6f, lane)) * inside);
        c = Mix(c, rust, 0.7f * Smooth(0.45f, 0.6f, noise.Fractal(x / 9.0f + 20.0f, z / 9.0f, 2)));
        // Height picks out the heaps, as the floor's ripple is 0.05 m. The 58 m limit is needed
        // because the walls are high as well.
        c = Mix(c, rubble,
                Smooth(0.2f, 0.6f, h) * (std::max(std::abs(x), std::abs(z)) < 58.0f ? 1.0f : 0.0f));
        const float band = (static_cast<int>(std::floor(h / 1.5f)) & 1) ? 0.9f : 1.0f;
        c = Mix(c, Srgb(122, 122, 120) * Vec4(band, band, band, 1.0f), Smooth(0.8f, 0.6f, n.y));
        return Mottle(c, noise, x, z, 0.05f);
    };
    static const MeshBuilder chunks[] = {Rock(0, Srgb(140, 138, 132)), Rock(1, Srgb(120, 116, 110))};
    area.scenery = [=](const Heightfield& field, MeshBuilder& out) {
        Scatter(field, out, 801, 4.5f, [=](float x, float z, float h, float pick) -> const MeshBuilder* {
            // Requiring 0.4 m of height puts chunks on the heaps alone. The 4.5 m spacing is much
            // tighter than in other areas because the heaps are just 6 to 9 m in radius.
            if (std::max(std::abs(x), std::abs(z)) > 58.0f || h < 0.4f || pick < 0.3f) return nullptr;
            return &chunks[pick < 0.65f ? 0 : 1];
        });
    };
    return area;
}

// A sheet of 10 m squares rather than one huge quad: lighting and fog are worked out per corner,
// and the corners' colours ripple a little.
render::Mesh WaterSheet(const Area& area) {
    const Noise noise(900);
    const float half = Heightfield::kHalfSize;
    const float cell = 10.0f;
    MeshBuilder water;
    // The colour depends on the position alone, so neighbouring squares agree at shared corners
    // and no seams show. Alpha isn't rippled.
    auto tint = [&](float x, float z) {
        const float f = 1.0f + 0.08f * noise.Value(x / 13.0f, z / 13.0f);
        return Vec4(area.waterColor.r * f, area.waterColor.g * f, area.waterColor.b * f, area.waterColor.a);
    };
    // The small margin stops rounding from adding a sliver of a row at the end. The last row is
    // cut to fit: from 25 to a half size of 80 there are five full rows and one of 5 m.
    for (float z0 = area.waterFrom; z0 < half - 1e-3f; z0 += cell) {
        const float z1 = std::min(z0 + cell, half);
        for (float x0 = -half; x0 < half - 1e-3f; x0 += cell) {
            // Columns aren't cut like rows, so the area's full width has to be a multiple of the
            // 10 m cell.
            const float x1 = x0 + cell;
            const Vec3 a(x0, *area.waterLevel, z0), b(x0, *area.waterLevel, z1);
            const Vec3 c(x1, *area.waterLevel, z1), d(x1, *area.waterLevel, z0);
            // The corners are ordered so that both triangles face up.
            water.Triangle(Mat4(1.0f), a, b, c, tint(x0, z0), tint(x0, z1), tint(x1, z1));
            water.Triangle(Mat4(1.0f), a, c, d, tint(x0, z0), tint(x1, z1), tint(x1, z0));
        }
    }
    return water.Build("Water");
}

}  // namespace

void AddAreas(Catalogue& catalogue) {
    const Area areas[] = {Forest(), Village(), Desert(), Snow(), Docks(), Canyon(), Swamp(), Yard()};
    for (const Area& area : areas) {
        CatalogueEntry entry{area.file, {}};
        // Must come before the terrain and the scenery, which both use it, so the props stand on
        // the same heights the mesh is built from.
        const Heightfield field(area.height);
        entry.model.Attach(entry.model.Node("Terrain", -1), field.Build("Terrain", area.paint),
                           entry.model.Material("Ground"));
        if (area.waterLevel) {
            entry.model.Attach(entry.model.Node("Water", -1), WaterSheet(area),
                               entry.model.Material("Water"));
        }
        MeshBuilder scenery;
        area.scenery(field, scenery);
        // An area whose rules place nothing gets no Scenery node rather than an empty mesh.
        if (scenery.TriangleCount() > 0) {
            entry.model.Attach(entry.model.Node("Scenery", -1), scenery.Build("Scenery"),
                               entry.model.Material("Painted"));
        }
        catalogue.push_back(std::move(entry));
    }
}

}  // namespace world
