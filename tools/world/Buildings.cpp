/*
 * Assembles the village, dock and yard buildings, walls and the door from boxes and a few other
 * shapes, and appends each as its own model to the catalogue. WallWithOpenings does the main work
 * for the house, hut and warehouse: it cuts a wall into solid pieces round its holes, and each
 * building turns and places four such walls. Walls and the door model take the doorway's size from
 * the same constants, so a door fits the holes left for it. AddBuildings runs the whole set; the
 * door alone has two nodes, so that its leaf can turn.
 */
#include "tools/world/Buildings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/world/Noise.h"
#include "tools/world/Textures.h"

namespace world {

namespace {

// A hole in a wall: its middle along the wall, its sill above the floor, its size.
struct Opening {
    float x, bottom, width, height;
    // True adds a frame and a pane; false leaves a bare hole.
    bool window;
};

// The plaster colour fills the solid parts of a wall whatever they stand for, planks and metal
// sheet included. The other two are used by windows alone.
struct WallStyle {
    Vec4 plaster;
    Vec4 frame;
    Vec4 glass;
};

// A wall along local X from -length/2 to length/2, `thickness` deep round z = 0, standing on
// y = 0, with holes where `openings` say (sorted along X). Windows get a frame and a pane set in
// the middle of the wall; doors stay open for the door model.
void WallWithOpenings(MeshBuilder& mesh, const Mat4& place, float length, float height, float thickness,
                      std::vector<Opening> openings, const WallStyle& style) {
    // The sweep below goes from left to right and relies on this order, so callers may list
    // openings as they like. The vector is taken by value so that sorting leaves the caller's own
    // alone.
    std::sort(openings.begin(), openings.end(), [](const Opening& a, const Opening& b) { return a.x < b.x; });
    float from = -length * 0.5f;
    // Drops pieces with no real size. A door's hole starts at y = 0, so the piece below it has no
    // height and is skipped here.
    auto solid = [&](float x0, float x1, float y0, float y1) {
        if (x1 - x0 < 1e-3f || y1 - y0 < 1e-3f) return;
        mesh.Box(place, {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0}, {x1 - x0, y1 - y0, thickness},
                 style.plaster);
    };
    // Each opening yields the pier to its left, the part below its sill and the part above its
    // head. For a 6 m wall with a window 1 m wide at -1.8, the first pier runs from -3 to -2.3 and
    // the next begins at -1.3. Openings must not overlap, or one's solid parts would fill
    // another's hole.
    for (const Opening& o : openings) {
        const float x0 = o.x - o.width * 0.5f, x1 = o.x + o.width * 0.5f;
        solid(from, x0, 0.0f, height);
        solid(x0, x1, 0.0f, o.bottom);
        solid(x0, x1, o.bottom + o.height, height);
        from = x1;
        const float f = 0.08f;
        // Frames are 0.06 m deeper than the wall, so they stand 0.03 m out on both faces instead
        // of lying flush and flickering.
        const float depth = thickness + 0.06f;
        if (o.window) {
            // The sill is deeper than the other bars, and it and the head run 0.08 m past the hole
            // on either side.
            mesh.Box(place, {o.x, o.bottom + f * 0.5f, 0}, {o.width + 2 * f, f, depth + 0.08f}, style.frame);
            mesh.Box(place, {o.x, o.bottom + o.height - f * 0.5f, 0}, {o.width + 2 * f, f, depth},
                     style.frame);
            mesh.Box(place, {x0 + f * 0.5f, o.bottom + o.height * 0.5f, 0}, {f, o.height, depth},
                     style.frame);
            mesh.Box(place, {x1 - f * 0.5f, o.bottom + o.height * 0.5f, 0}, {f, o.height, depth},
                     style.frame);
            // The middle bar is shallower: in a 0.2 m wall it is 0.26 * 0.7, about 0.18 m, so it
            // sits just inside the wall's faces.
            mesh.Box(place, {o.x, o.bottom + o.height * 0.5f, 0}, {0.05f, o.height, depth * 0.7f},
                     style.frame);
            mesh.Box(place, {o.x, o.bottom + o.height * 0.5f, 0}, {o.width, o.height, 0.04f}, style.glass);
        }
    }
    // The last pier. With no openings this is the whole wall in one box.
    solid(from, length * 0.5f, 0.0f, height);
}

// A gable roof along X over a `width` (Z) by `length` (X) footprint, its eaves at `eaves`.
void GableRoof(MeshBuilder& mesh, float length, float width, float eaves, float rise, const Vec4& color) {
    // Added on all four sides at eaves height. The top has the full length but no depth, which
    // makes the ridge.
    const float overhang = 0.35f;
    mesh.TaperedBox(Mat4(1.0f), {0, eaves + rise * 0.5f, 0},
                    {length + 2 * overhang, rise, width + 2 * overhang}, {length + 2 * overhang, 0.0f},
                    color);
}

// Filled by position in AddBuildings, so reordering these fields would silently change the houses.
struct HouseStyle {
    float length, width, height;
    WallStyle walls;
    Vec4 roof;
    Vec4 floor;
    bool chimney;
};

// A one-room house: windows on every side, the door in the middle of the front.
MeshBuilder House(const HouseStyle& s) {
    MeshBuilder house;
    // Walls are centred half of this inside the footprint, so their outer faces lie exactly on
    // length and width.
    const float t = 0.2f;
    const float sill = 0.9f, windowHeight = 1.0f, windowWidth = 1.0f;
    // The floor stops a little inside the walls: sharing their outer faces, it would flicker
    // through them at their foot.
    const float inset = 0.04f;
    house.Box(Mat4(1.0f), {0, 0.075f, 0}, {s.length - inset, 0.15f, s.width - inset}, s.floor);
    // Scales with the house: 1.8 m from the middle on a 6 m front, 2.7 m on a 9 m one. On a short
    // front the windows would run into the door.
    const float sideWindow = s.length * 0.3f;
    // The door is cut from y = 0 so the player walks in over the floor's edge.
    WallWithOpenings(house, At({0, 0, s.width * 0.5f - t * 0.5f}), s.length, s.height, t,
                     {{0.0f, 0.0f, kDoorWidth, kDoorHeight, false},
                      {-sideWindow, sill, windowWidth, windowHeight, true},
                      {sideWindow, sill, windowWidth, windowHeight, true}},
                     s.walls);
    // Turned by 180 degrees so that its front faces out at the back.
    WallWithOpenings(house, At({0, 0, -s.width * 0.5f + t * 0.5f}, {0, 180, 0}), s.length, s.height, t,
                     {{-sideWindow, sill, windowWidth, windowHeight, true},
                      {sideWindow, sill, windowWidth, windowHeight, true}},
                     s.walls);
    // Side walls are shorter by both wall thicknesses, so they fit between front and back without
    // overlapping them at the corners.
    for (float side : {-1.0f, 1.0f}) {
        WallWithOpenings(house, At({side * (s.length * 0.5f - t * 0.5f), 0, 0}, {0, side * 90.0f, 0}),
                         s.width - 2 * t, s.height, t, {{0.0f, sill, windowWidth, windowHeight, true}},
                         s.walls);
    }
    // The rise is 0.38 of the width, so both houses have nearly the same pitch: 1.9 m on the 5 m
    // wide one, 2.66 m on the 7 m one.
    GableRoof(house, s.length, s.width, s.height, s.width * 0.38f, s.roof);
    // Sized to start inside the roof and end above the ridge. For a house 7 m wide and 3.4 m high
    // it runs from about 3.9 to 7.1 m, with the ridge at about 6.1.
    if (s.chimney)
        house.Box(Mat4(1.0f), {s.length * 0.3f, s.height + s.width * 0.3f, -s.width * 0.15f},
                  {0.6f, s.width * 0.45f, 0.6f}, Srgb(150, 84, 64));
    return house;
}

MeshBuilder Hut() {
    MeshBuilder hut;
    const Vec4 planks = Srgb(138, 100, 64);
    const Vec4 dark = Srgb(96, 68, 44);
    const WallStyle walls{planks, dark, Srgb(60, 70, 76)};
    const float length = 4.0f, width = 3.6f, height = 2.6f, t = 0.15f;
    // Used for the opening and again for the plank stripes, so both move together.
    const float doorX = -0.6f;
    // On short stilts, as a hut by the water would be; the floor meets the door's sill.
    for (float x : {-1.8f, 1.8f}) {
        // The stilts reach from -0.3 to 0.1 m, so they go below y = 0 and end level with the
        // floor's top.
        for (float z : {-1.6f, 1.6f})
            hut.Box(Mat4(1.0f), {x, -0.1f, z}, {0.2f, 0.4f, 0.2f}, dark);
    }
    hut.Box(Mat4(1.0f), {0, 0.05f, 0}, {length, 0.1f, width}, dark);
    WallWithOpenings(hut, At({0, 0, width * 0.5f - t * 0.5f}), length, height, t,
                     {{doorX, 0.0f, kDoorWidth, kDoorHeight, false}, {1.1f, 1.0f, 0.8f, 0.7f, true}}, walls);
    // The back and side walls are 0.5 m lower than the front, the drop the sloping roof needs.
    // This one has no openings and becomes a single box.
    WallWithOpenings(hut, At({0, 0, -width * 0.5f + t * 0.5f}, {0, 180, 0}), length, height - 0.5f, t, {},
                     walls);
    for (float side : {-1.0f, 1.0f}) {
        WallWithOpenings(hut, At({side * (length * 0.5f - t * 0.5f), 0, 0}, {0, side * 90.0f, 0}),
                         width - 2 * t, height - 0.5f, t, {{0.0f, 1.0f, 0.8f, 0.7f, true}}, walls);
        // The wedge between the side wall and the sloping roof.
        // Made for the +X side; the -X one is its mirror image.
        const Mat4 mirror = At(Vec3(0), Vec3(0), {side, 1.0f, 1.0f});
        const float x0 = length * 0.5f - t, x1 = length * 0.5f;
        const float low = height - 0.5f, z0 = -width * 0.5f + t, z1 = width * 0.5f - t;
        // The roof climbs 0.5 m over the full 3.6 m width, but the wedge spans just the 3.3 m
        // between front and back walls, so its tip is at 2.1 + 0.46, about 2.56 m. The roof box
        // below uses the same 0.5 / width slope; change them together or a gap opens.
        const float high = low + 0.5f * (z1 - z0) / width;
        // Outer face, inner face and sloping top. The wedge's bottom rests on the side wall and
        // its tall end meets the front wall, so neither gets a face.
        hut.Triangle(mirror, {x1, low, z0}, {x1, high, z1}, {x1, low, z1}, planks);
        hut.Triangle(mirror, {x0, low, z0}, {x0, low, z1}, {x0, high, z1}, planks);
        hut.Quad(mirror, {x0, low, z0}, {x0, high, z1}, {x1, high, z1}, {x1, low, z0}, planks);
    }
    // Plank stripes on the front, so it reads as boarded.
    for (int i = 0; i < 6; ++i) {
        // Spaces six stripes evenly from -1.95 to 1.95 m.
        const float x = -1.95f + static_cast<float>(i) * 0.78f;
        if (std::abs(x - doorX) < kDoorWidth * 0.5f + 0.05f) continue;  // the doorway stays clear
        hut.Box(Mat4(1.0f), {x, height * 0.5f, width * 0.5f + 0.005f}, {0.04f, height, 0.02f}, dark);
    }
    // A lean-to roof, high at the front.
    hut.Box(At({0, height - 0.19f, 0}, {-glm::degrees(std::atan(0.5f / width)), 0, 0}), Vec3(0),
            {length + 0.6f, 0.12f, width + 0.8f}, Srgb(92, 100, 84));
    return hut;
}

MeshBuilder Warehouse() {
    MeshBuilder shed;
    const float length = 20.0f, width = 14.0f, height = 7.0f, t = 0.3f;
    const WallStyle walls{Srgb(104, 134, 150), Srgb(70, 80, 90), Srgb(140, 170, 190)};
    const Vec4 ribs = Srgb(86, 112, 128);
    shed.Box(Mat4(1.0f), {0, 0.05f, 0}, {length, 0.1f, width}, Srgb(120, 120, 116));
    // The list isn't in order along the wall, which is fine because the wall function sorts it.
    // The cart door spans -5.5 to -0.5 and the nearest window ends at -6.5.
    WallWithOpenings(shed, At({0, 0, width * 0.5f - t * 0.5f}), length, height, t,
                     {{-3.0f, 0.0f, 5.0f, 5.0f, false},
                      {5.0f, 0.0f, kDoorWidth, kDoorHeight, false},
                      {-7.5f, 3.5f, 2.0f, 1.2f, true},
                      {7.5f, 3.5f, 2.0f, 1.2f, true}},
                     walls);
    WallWithOpenings(shed, At({0, 0, -width * 0.5f + t * 0.5f}, {0, 180, 0}), length, height, t,
                     {{-5.0f, 4.0f, 2.5f, 1.2f, true}, {5.0f, 4.0f, 2.5f, 1.2f, true}}, walls);
    for (float side : {-1.0f, 1.0f}) {
        WallWithOpenings(shed, At({side * (length * 0.5f - t * 0.5f), 0, 0}, {0, side * 90.0f, 0}),
                         width - 2 * t, height, t, {{0.0f, 4.0f, 3.0f, 1.2f, true}}, walls);
    }
    // Corrugation: ribs down the side walls and round the big door.
    for (int i = 0; i <= 10; ++i) {
        const float z = -width * 0.5f + 0.7f + static_cast<float>(i) * (width - 1.4f) / 10.0f;
        // The side window is 3 m wide and its frame reaches 1.58 m from the middle. Ribs fall 1.26
        // m apart, so this drops the three at -1.26, 0 and 1.26 and keeps eight per side.
        if (std::abs(z) < 1.7f) continue;  // clear of the side windows
        for (float side : {-1.0f, 1.0f}) {
            shed.Box(Mat4(1.0f), {side * (length * 0.5f + 0.03f), height * 0.5f, z}, {0.08f, height, 0.12f},
                     ribs);
        }
    }
    // The lintel's underside is at 5 m, the top of the big door, and its 5.6 m covers the 5 m hole
    // plus the two 0.3 m posts below.
    shed.Box(Mat4(1.0f), {-3.0f, 5.15f, width * 0.5f + 0.05f}, {5.6f, 0.3f, 0.12f}, Srgb(230, 180, 40));
    for (float x : {-5.65f, -0.35f}) {
        shed.Box(Mat4(1.0f), {x, 2.5f, width * 0.5f + 0.05f}, {0.3f, 5.0f, 0.12f}, Srgb(230, 180, 40));
    }
    GableRoof(shed, length, width, height, 2.0f, Srgb(128, 134, 138));
    return shed;
}

MeshBuilder Watchtower() {
    MeshBuilder tower;
    const Vec4 wood = Srgb(126, 90, 58);
    const Vec4 dark = Srgb(90, 64, 42);
    // The deck's height, half the tower's width at the deck and how much further out the feet
    // stand. The legs, braces and ladder are all worked out from these.
    const float deck = 6.0f, half = 1.5f, spread = 0.3f;
    // Legs lean in from a wider footing.
    for (float x : {-1.0f, 1.0f}) {
        for (float z : {-1.0f, 1.0f}) {
            const Vec3 foot(x * (half + spread), 0, z * (half + spread));
            const Vec3 top(x * (half - 0.1f), deck, z * (half - 0.1f));
            const Vec3 dir = top - foot;
            const float length = glm::length(dir);
            // Pitch tips the upright box by the leg's lean and yaw turns that lean towards the top
            // point. Each leg goes 0.4 m inwards on both axes over 6 m, a lean of about 5.4
            // degrees. The box is shifted up by half its length so that it turns about its foot.
            const float pitch = glm::degrees(std::atan2(std::hypot(dir.x, dir.z), dir.y));
            const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
            tower.Box(At(foot, {pitch, yaw, 0}), {0, length * 0.5f, 0}, {0.25f, length, 0.25f}, wood);
        }
    }
    // Cross braces on each side at two heights.
    for (int side = 0; side < 4; ++side) {
        const Mat4 face = At(Vec3(0), {0, 90.0f * static_cast<float>(side), 0});
        for (float y : {1.8f, 4.2f}) {
            // The tower narrows as it rises, so width and distance from the centre are taken at
            // the brace's own height: 1.71 m out at y = 1.8 and 1.59 m at 4.2. A bar 1.15 times as
            // long, tilted by 32 degrees, spans about 0.98 of that width.
            const float w = 2.0f * (half + spread * (1.0f - y / deck)) - 0.1f;
            tower.Box(face * At({0, y, half + spread * (1.0f - y / deck)}, {0, 0, 32}), Vec3(0),
                      {w * 1.15f, 0.12f, 0.1f}, dark);
            tower.Box(face * At({0, y, half + spread * (1.0f - y / deck)}, {0, 0, -32}), Vec3(0),
                      {w * 1.15f, 0.12f, 0.1f}, dark);
        }
    }
    tower.Box(Mat4(1.0f), {0, deck + 0.1f, 0}, {2 * half + 0.4f, 0.2f, 2 * half + 0.4f}, dark);
    // Railings, with a gap at the front for the ladder.
    for (int side = 0; side < 4; ++side) {
        const Mat4 face = At(Vec3(0), {0, 90.0f * static_cast<float>(side), 0});
        const float edge = half + 0.15f;
        // Side 0 is the front. Its two short rails cover 0.65 to 1.85 m either side, leaving 1.3 m
        // between them for a ladder 0.6 m wide.
        if (side == 0) {
            for (float x : {-1.0f, 1.0f})
                tower.Box(face, {x * (half - 0.25f), deck + 0.7f, edge}, {1.2f, 0.1f, 0.08f}, wood);
        } else {
            tower.Box(face, {0, deck + 0.7f, edge}, {2 * edge, 0.1f, 0.08f}, wood);
        }
        tower.Box(face, {0, deck + 1.1f, edge}, {2 * edge, 0.08f, 0.08f}, wood);
    }
    for (float x : {-1.0f, 1.0f}) {
        for (float z : {-1.0f, 1.0f}) {
            // The posts run from 6.1 to 8.5 m, 0.1 m into both the deck and the roof, so no gap
            // shows at either end.
            tower.Box(Mat4(1.0f), {x * (half + 0.15f), deck + 1.3f, z * (half + 0.15f)}, {0.15f, 2.4f, 0.15f},
                      wood);
        }
    }
    // A top of 0.05 m makes the box a pyramid in all but name.
    tower.TaperedBox(Mat4(1.0f), {0, deck + 2.9f, 0}, {2 * half + 1.0f, 1.0f, 2 * half + 1.0f},
                     {0.05f, 0.05f}, Srgb(156, 70, 48));
    // The ladder up the front, leaning slightly.
    const Mat4 ladder = At({0, 0, half + spread + 0.6f}, {-6.0f, 0, 0});
    // The rails turn about their foot, 2.4 m out. A 6 degree lean over 6.2 m brings the top in by
    // about 0.65 m, to 1.75, right by the deck's edge at 1.7.
    for (float x : {-0.3f, 0.3f})
        tower.Box(ladder, {x, deck * 0.5f + 0.1f, 0}, {0.08f, deck + 0.2f, 0.08f}, dark);
    for (int rung = 0; rung < 15; ++rung) {
        tower.Box(ladder, {0, 0.3f + static_cast<float>(rung) * 0.4f, 0}, {0.6f, 0.06f, 0.06f}, wood);
    }
    return tower;
}

MeshBuilder Fence() {
    MeshBuilder fence;
    const Vec4 wood = Srgb(150, 112, 72);
    for (float x : {-1.5f, 1.5f})
        fence.Box(Mat4(1.0f), {x, 0.55f, 0}, {0.14f, 1.1f, 0.14f}, Srgb(120, 88, 56));
    // The rails end 0.05 m past the post centres, inside posts that are 0.14 m wide, so their ends
    // are hidden.
    for (float y : {0.4f, 0.85f})
        fence.Box(Mat4(1.0f), {0, y, 0}, {3.1f, 0.12f, 0.06f}, wood);
    return fence;
}

MeshBuilder StoneWall() {
    const Noise noise(31);
    MeshBuilder wall;
    const float length = 4.0f, thickness = 0.6f, course = 0.4f;
    for (int row = 0; row < 3; ++row) {
        // Odd rows begin with a half stone so that the joints don't line up: row 0 has four stones
        // of 1 m, row 1 has 0.5, 1, 1, 1 and 0.5.
        const float offset = (row & 1) ? 0.5f : 0.0f;
        float x = -length * 0.5f;
        // The margin keeps rounding in x from adding a hair-thin last stone.
        for (int i = 0; x < length * 0.5f - 1e-3f; ++i) {
            // The second term cuts the last stone so that each row ends flush at 2 m.
            const float width = std::min(1.0f - (i == 0 ? offset : 0.0f), length * 0.5f - x);
            const float shade = 0.9f + 0.2f * noise.Hash(row, i);
            const Vec4 stone = Srgb(150, 144, 132) * Vec4(shade, shade, shade, 1.0f);
            // Stones are 0.03 m smaller than their slot, which leaves the joints as open gaps.
            wall.Box(Mat4(1.0f), {x + width * 0.5f, course * (static_cast<float>(row) + 0.5f), 0},
                     {width - 0.03f, course - 0.03f, thickness}, stone);
            x += width;
        }
    }
    wall.Box(Mat4(1.0f), {0, 3 * course + 0.07f, 0}, {length + 0.05f, 0.14f, thickness + 0.1f},
             Srgb(128, 124, 116));
    return wall;
}

// A precast panel for the yard and the docks: 4 m long, 2.4 m high, with its seams and a stained foot.
MeshBuilder ConcreteWall() {
    MeshBuilder wall;
    const float length = 4.0f, height = 2.4f, thickness = 0.35f;
    wall.Box(Mat4(1.0f), {0, height * 0.5f, 0}, {length, height, thickness}, Srgb(168, 166, 160));
    for (float z : {-1.0f, 1.0f}) {
        // Stains and seams are thin boxes centred just outside the panel's face, one set per side.
        // The seam is 0.012 m thick against the foot's 0.01, so it stands out by 0.001 m where
        // they cross and the two don't flicker.
        const float face = z * (thickness * 0.5f + 0.005f);
        wall.Box(Mat4(1.0f), {0, 0.2f, face}, {length, 0.4f, 0.01f}, Srgb(120, 116, 108));
        wall.Box(Mat4(1.0f), {0, height * 0.5f, face}, {0.05f, height, 0.012f}, Srgb(110, 110, 106));
        for (float x : {-1.0f, 1.0f}) {
            // The streaks begin at 0.4 m, where the stained foot ends, and run up to 1.6 m.
            wall.Box(Mat4(1.0f), {x * 1.2f, 1.0f, face}, {0.08f, 1.2f, 0.012f}, Srgb(146, 110, 84));
        }
    }
    wall.Box(Mat4(1.0f), {0, height + 0.05f, 0}, {length, 0.1f, thickness + 0.08f}, Srgb(140, 138, 132));
    return wall;
}

// The door's frame fills the opening; its leaf hangs from the hinge at +X, so turning the `Leaf`
// node about Y swings it open.
void AddDoor(Catalogue& catalogue) {
    CatalogueEntry entry{"props/door.glb", {}};
    // Refers into entry, so it mustn't be used once entry is moved into the catalogue at the end.
    ModelAssembly& model = entry.model;
    const Vec4 frameColor = Srgb(92, 64, 42);
    const Vec4 leafColor = Srgb(150, 96, 56);
    const Vec4 brass = Srgb(222, 184, 80);
    const float f = 0.1f, depth = 0.24f;
    // The leaf fills the space between the posts in width. In height it leaves 0.02 m, split into
    // 0.01 below and 0.01 under the head, so it can turn without touching.
    const float leafWidth = kDoorWidth - 2 * f, leafHeight = kDoorHeight - f - 0.02f;
    MeshBuilder frame;
    for (float side : {-1.0f, 1.0f}) {
        frame.Box(Mat4(1.0f), {side * (kDoorWidth - f) * 0.5f, kDoorHeight * 0.5f, 0},
                  {f, kDoorHeight, depth}, frameColor);
    }
    frame.Box(Mat4(1.0f), {0, kDoorHeight - f * 0.5f, 0}, {kDoorWidth - 2 * f, f, depth}, frameColor);
    const int door = model.Node("Door", -1);
    // Kept in a named variable because the material call takes its address. Frame and leaf share
    // the one material made from it.
    const services::DecodedImage planksNormals = PlanksNormals();
    const int planks = model.TexturedMaterial("Planks", Planks(), &planksNormals);
    model.Attach(door, frame.Build("Frame", 0.6f), planks);

    MeshBuilder leaf;
    // Modelled from x = 0 back to -leafWidth, so the node's origin lies on the hinge edge. Centred
    // on 0, the leaf would spin about its middle.
    leaf.Box(Mat4(1.0f), {-leafWidth * 0.5f, leafHeight * 0.5f + 0.01f, 0}, {leafWidth, leafHeight, 0.05f},
             leafColor);
    for (float y : {0.5f, 1.5f}) {
        for (float z : {-1.0f, 1.0f}) {
            // Raised panels on both faces, standing 0.015 m out from the leaf.
            leaf.Box(Mat4(1.0f), {-leafWidth * 0.5f, y, z * 0.03f}, {leafWidth - 0.2f, 0.7f, 0.02f},
                     Srgb(128, 80, 46));
        }
    }
    for (float z : {-1.0f, 1.0f}) {
        // A knob on both sides, 0.1 m from the free edge, opposite the hinge.
        leaf.Ball(At({-leafWidth + 0.1f, 1.0f, z * 0.06f}), 0.04f, 0, 0.0f, 1, brass);
    }
    // A child of Door, placed at the inner face of the +X post. With no turn the leaf reaches
    // exactly to the inner face of the other post.
    const int hinge = model.Node("Leaf", door, {kDoorWidth * 0.5f - f, 0, 0});
    model.Attach(hinge, leaf.Build("Leaf", 0.6f), planks);
    catalogue.push_back(std::move(entry));
}

}  // namespace

void AddBuildings(Catalogue& catalogue) {
    // The fence takes this by pointer, so it has to live through the call that follows.
    const services::DecodedImage planksNormals = PlanksNormals();
    AddTextured(catalogue, "props/fence.glb", "Fence", Fence(), "Planks", Planks(), 0.6f, &planksNormals);
    AddSingle(catalogue, "props/wall_stone.glb", "WallStone", StoneWall());
    AddSingle(catalogue, "props/wall_concrete.glb", "WallConcrete", ConcreteWall());
    AddSingle(catalogue, "props/house_cottage.glb", "HouseCottage",
              House({6.0f,
                     5.0f,
                     2.8f,
                     {Srgb(236, 222, 192), Srgb(246, 246, 240), Srgb(120, 164, 196)},
                     Srgb(170, 70, 48),
                     Srgb(120, 96, 70),
                     false}));
    AddSingle(catalogue, "props/house_large.glb", "HouseLarge",
              House({9.0f,
                     7.0f,
                     3.4f,
                     {Srgb(150, 176, 196), Srgb(240, 240, 236), Srgb(110, 150, 186)},
                     Srgb(72, 78, 96),
                     Srgb(110, 92, 74),
                     true}));
    AddSingle(catalogue, "props/house_hut.glb", "HouseHut", Hut());
    AddSingle(catalogue, "props/warehouse.glb", "Warehouse", Warehouse());
    AddSingle(catalogue, "props/watchtower.glb", "Watchtower", Watchtower());
    AddDoor(catalogue);
}

}  // namespace world
