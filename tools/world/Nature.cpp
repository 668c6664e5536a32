/*
 * Shapes trees, rocks, a bush and grass from MeshBuilder solids and hands each to the catalogue
 * through AddSingle. Variation comes from Noise hashes of a seed, the part's index and a second
 * number that differs at each use, so one draw doesn't repeat another. As the hashes are looked up
 * and not drawn in sequence, adding a part leaves the others as they were.
 */
#include "tools/world/Nature.h"

#include <cmath>
#include <numbers>
#include <string>

#include "tools/world/Noise.h"

namespace world {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A colour nudged lighter or darker by up to `amount`, the same for a seed and a salt.
Vec4 Vary(const Vec4& color, uint32_t seed, int salt, float amount) {
    // An amount of 0.12 gives a factor between 0.88 and 1.12. All three channels share it, so the
    // hue holds, and alpha is left alone.
    const float f = 1.0f + amount * (Noise(seed).Hash(salt, 3) * 2.0f - 1.0f);
    return {color.r * f, color.g * f, color.b * f, color.a};
}

}  // namespace

MeshBuilder BroadleafTree(uint32_t seed) {
    const Noise noise(seed);
    MeshBuilder tree;
    const Vec4 bark = Srgb(112, 80, 52);
    const Vec4 leaves = Srgb(76, 148, 52);
    // Starts 0.2 below the ground, so the foot stays covered on uneven terrain, and ends at 3.4.
    tree.Cylinder(At({0, -0.2f, 0}), 0.32f, 0.18f, 3.6f, 7, bark);
    tree.Cylinder(At({0, 2.2f, 0}, {0, 30, 35}), 0.12f, 0.06f, 1.6f, 5, bark);
    tree.Cylinder(At({0, 2.4f, 0}, {0, 200, -40}), 0.12f, 0.06f, 1.5f, 5, bark);
    const Vec3 blobs[] = {
        {0, 4.6f, 0}, {1.1f, 4.0f, 0.4f}, {-1.0f, 4.1f, -0.3f}, {0.2f, 3.9f, -1.1f}, {-0.3f, 5.5f, 0.3f}};
    const float radii[] = {1.7f, 1.25f, 1.3f, 1.2f, 1.1f};
    for (int i = 0; i < 5; ++i) {
        const float r = radii[i] * (0.9f + 0.2f * noise.Hash(i, 1));
        // Adding i to the seed gives each blob its own bumps; with one seed all five would be the
        // same lump at different sizes.
        tree.Ball(At(blobs[i]), r, 0, 0.18f, seed + static_cast<uint32_t>(i), Vary(leaves, seed, i, 0.12f));
    }
    return tree;
}

MeshBuilder PineTree(uint32_t seed, bool snowy) {
    const Noise noise(seed);
    MeshBuilder tree;
    const Vec4 bark = Srgb(96, 66, 44);
    const Vec4 needles = Srgb(38, 96, 58);
    const Vec4 snow = Srgb(242, 246, 252);
    tree.Cylinder(At({0, -0.2f, 0}), 0.24f, 0.14f, 2.4f, 6, bark);
    struct Tier {
        float y, radius, height;
    };
    // The tiers overlap so no gap shows between them: the first spans 1.4 to 4.4, the second
    // starts at 3.1 and the third at 4.8, below the second's tip at 5.9.
    const Tier tiers[] = {{1.4f, 2.2f, 3.0f}, {3.1f, 1.7f, 2.8f}, {4.8f, 1.15f, 2.8f}};
    for (int i = 0; i < 3; ++i) {
        const Tier& t = tiers[i];
        const float turn = 360.0f * noise.Hash(i, 2);
        tree.Cylinder(At({0, t.y, 0}, {0, turn, 0}), t.radius, 0.0f, t.height, 8,
                      Vary(needles, seed, i, 0.1f));
        if (snowy) {
            // A cap over the upper part of each tier, a hair proud of the needles.
            const float capStart = t.height * 0.45f;
            // The cone's own radius at the cap's base, plus 0.05. For the first tier the cap
            // starts 1.35 up, where the needles are 1.21 wide, so it gets 1.26; its tip ends 0.06
            // above theirs. It must share the tier's turn, or the corners of the needles would
            // poke through.
            const float capRadius = t.radius * (1.0f - capStart / t.height) + 0.05f;
            tree.Cylinder(At({0, t.y + capStart, 0}, {0, turn, 0}), capRadius, 0.0f,
                          t.height - capStart + 0.06f, 8, snow);
        }
    }
    return tree;
}

MeshBuilder PalmTree(uint32_t seed) {
    const Noise noise(seed);
    MeshBuilder tree;
    const Vec4 bark = Srgb(158, 124, 84);
    const Vec4 frond = Srgb(64, 156, 62);
    const Vec4 frondTip = Srgb(120, 180, 70);
    // The trunk leans more with height: short segments, each tilted a little further.
    Mat4 place = At({0, -0.2f, 0});
    float radius = 0.26f;
    for (int i = 0; i < 7; ++i) {
        tree.Cylinder(place, radius, radius * 0.92f, 1.05f, 6, i % 2 ? bark : Vary(bark, seed, i, 0.15f));
        // The tilt builds up because each step is taken in the previous segment's frame, reaching
        // 28 degrees after seven. Steps of 1.0 under segments of 1.05 leave a small overlap that
        // covers the joints, and the radius shrinks by the same 0.92 as each segment's taper, so
        // the ends match.
        place = place * At({0, 1.0f, 0}, {-4.0f, 0, 0});
        radius *= 0.92f;
    }
    // Only the position is taken from the leaning frame, so the fronds spread round an upright
    // axis.
    const Vec3 crown = Vec3(place * Vec4(0, 0, 0, 1));
    tree.Ball(At(crown), 0.3f, 0, 0.1f, seed, Srgb(110, 84, 50));
    for (int i = 0; i < 8; ++i) {
        // Fronds sit 45 degrees apart plus at most 20 of jitter, so neighbours stay between 25 and
        // 65 degrees apart and never swap places.
        const float yaw = 360.0f * static_cast<float>(i) / 8.0f + 20.0f * noise.Hash(i, 4);
        const Mat4 frame = At(crown, {0, yaw, 0});
        // Each frond rises, then droops: three pieces, the tip hanging lowest.
        const Vec3 p0(0, 0.1f, 0), p1(0, 0.5f, 1.3f), p2(0, 0.2f, 2.5f), p3(0, -0.5f, 3.3f);
        const float w0 = 0.15f, w1 = 0.55f, w2 = 0.45f;
        const Vec3 side(1, 0, 0);
        tree.TwoSidedQuad(frame, p0 - side * w0, p0 + side * w0, p1 + side * w1, p1 - side * w1, frond);
        // Reuses the p1 edge of the piece before, so the two join, and carries the colour change
        // from frond to tip.
        tree.TwoSidedQuad(frame, p1 - side * w1, p1 + side * w1, p2 + side * w2, p2 - side * w2, frond,
                          frondTip);
        tree.TwoSidedQuad(frame, p2 - side * w2, p2 + side * w2, p3 + side * 0.05f, p3 - side * 0.05f,
                          frondTip);
    }
    return tree;
}

MeshBuilder DeadTree(uint32_t seed) {
    const Noise noise(seed);
    MeshBuilder tree;
    const Vec4 wood = Srgb(112, 100, 88);
    tree.Cylinder(At({0, -0.2f, 0}), 0.3f, 0.08f, 5.0f, 6, wood);
    for (int i = 0; i < 4; ++i) {
        const float y = 1.6f + 0.8f * static_cast<float>(i);
        const float yaw = 95.0f * static_cast<float>(i) + 30.0f * noise.Hash(i, 5);
        const float length = 1.8f - 0.3f * static_cast<float>(i);
        // Each branch starts on the trunk's axis, so its base is buried in the wood. Higher ones
        // are shorter, from 1.8 down to 0.9, as the trunk thins.
        tree.Cylinder(At({0, y, 0}, {0, yaw, -50.0f - 10.0f * noise.Hash(i, 6)}), 0.1f, 0.02f, length, 5,
                      Vary(wood, seed, i, 0.08f));
    }
    return tree;
}

MeshBuilder Rock(int shape, const Vec4& color) {
    MeshBuilder rock;
    const Vec3 scales[] = {{1.25f, 0.85f, 1.0f}, {2.0f, 0.45f, 1.4f}, {0.7f, 2.1f, 0.65f}};
    // `shape` must be 0, 1 or 2, since it indexes the table unchecked. The ball has radius 1, so
    // these are half-sizes: the last one is centred at 1.68 and reaches about 0.42 below ground,
    // before bumps.
    const Vec3 scale = scales[shape];
    // Sunk a little, so it sits in a slope without showing its underside.
    rock.Ball(At({0, scale.y * 0.8f, 0}, {0, 25.0f * static_cast<float>(shape), 0}, scale), 1.0f, 1, 0.22f,
              101u + static_cast<uint32_t>(shape), color);
    return rock;
}

MeshBuilder Bush(uint32_t seed) {
    const Noise noise(seed);
    MeshBuilder bush;
    const Vec4 leaves = Srgb(58, 120, 46);
    for (int i = 0; i < 4; ++i) {
        const float angle = kTau * static_cast<float>(i) / 4.0f;
        // The first blob is the tall middle one; the other three stand round it at 90, 180 and 270
        // degrees.
        const Vec3 at =
            i == 0 ? Vec3(0, 0.7f, 0) : Vec3(0.5f * std::cos(angle), 0.45f, 0.5f * std::sin(angle));
        bush.Ball(At(at), i == 0 ? 0.7f : 0.5f + 0.1f * noise.Hash(i, 8), 0, 0.15f,
                  seed + static_cast<uint32_t>(i), Vary(leaves, seed, i, 0.15f));
    }
    return bush;
}

MeshBuilder GrassTuft(uint32_t seed) {
    const Noise noise(seed);
    MeshBuilder tuft;
    const Vec4 base = Srgb(58, 112, 40);
    const Vec4 tip = Srgb(150, 196, 84);
    for (int i = 0; i < 9; ++i) {
        const float yaw = 360.0f * static_cast<float>(i) / 9.0f + 25.0f * noise.Hash(i, 9);
        const float lean = 15.0f + 20.0f * noise.Hash(i, 10);
        const float height = 0.4f + 0.25f * noise.Hash(i, 11);
        const Mat4 blade = At({0, 0, 0}, {lean, yaw, 0});
        // The root edge lies just under the ground and takes the dark colour, the narrow top edge
        // the light one. Nine blades of four triangles make 36.
        tuft.TwoSidedQuad(blade, {-0.05f, -0.02f, 0}, {0.05f, -0.02f, 0}, {0.01f, height, 0},
                          {-0.01f, height, 0}, base, tip);
    }
    return tuft;
}

void AddNature(Catalogue& catalogue) {
    AddSingle(catalogue, "props/tree_broadleaf.glb", "TreeBroadleaf", BroadleafTree(11));
    AddSingle(catalogue, "props/tree_pine.glb", "TreePine", PineTree(12, false));
    // Same seed as the bare pine, so the tree under the snow is identical.
    AddSingle(catalogue, "props/tree_pine_snow.glb", "TreePineSnow", PineTree(12, true));
    AddSingle(catalogue, "props/tree_palm.glb", "TreePalm", PalmTree(13));
    AddSingle(catalogue, "props/tree_dead.glb", "TreeDead", DeadTree(14));
    const Vec4 stone = Srgb(132, 128, 120);
    AddSingle(catalogue, "props/rock_boulder.glb", "RockBoulder", Rock(0, stone));
    AddSingle(catalogue, "props/rock_slab.glb", "RockSlab", Rock(1, stone));
    AddSingle(catalogue, "props/rock_spire.glb", "RockSpire", Rock(2, stone));
    AddSingle(catalogue, "props/bush.glb", "Bush", Bush(15));
    AddSingle(catalogue, "props/grass_tuft.glb", "GrassTuft", GrassTuft(16));
}

}  // namespace world
