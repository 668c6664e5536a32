/*
 * Shapes the shooting effects and the two guns from simple solids and triangles, and adds each to
 * the catalogue under fx/. The effects are plain single-node models, the bullet and flash drawn
 * with the Glow material and the puff with Dust. A gun builder also hands back how far forward its
 * barrel ends, which places the Muzzle node under the gun's root. That distance, and the height
 * passed beside each builder, must follow any change to its barrel.
 */
#include "tools/world/Effects.h"

#include <cmath>
#include <string>

namespace world {

namespace {

// A tracer round along +Z, centred on the origin: long enough to read as a streak.
MeshBuilder Bullet() {
    // The body runs from z = -0.12 to 0.04, the nose takes over there and ends at 0.13, and a
    // thinner disc closes the tail at -0.14.
    MeshBuilder bullet;
    const float r = 0.035f;
    bullet.CylinderZ(At({0, 0, -0.12f}), r, 0.16f, 8, Srgb(255, 170, 40));
    bullet.CylinderZ(At({0, 0, -0.14f}), r * 0.7f, 0.02f, 8, Srgb(255, 120, 30));
    // Cylinder stands along +Y, so the 90 degree turn about X lays it along +Z; the second radius
    // of 0 makes it a cone.
    bullet.Cylinder(At({0, 0, 0.04f}, {90, 0, 0}), r, 0.0f, 0.09f, 8, Srgb(255, 246, 190));
    return bullet;
}

// A star of crossed blades pointing along +Z from the origin, hot and opaque at the root and
// fading out toward the tips, with a round burst facing forward.
MeshBuilder MuzzleFlash() {
    MeshBuilder flash;
    const Vec4 core = Srgb(255, 244, 170, 1.0f);
    const Vec4 middle = Srgb(255, 176, 50, 0.8f);
    const Vec4 tip = Srgb(255, 110, 20, 0.0f);
    // Each blade is a flat kite reaching to both sides of the axis, so three of them, 60 degrees
    // apart, give six evenly spaced arms.
    for (int i = 0; i < 3; ++i) {
        const Mat4 blade = At(Vec3(0), {0, 0, 60.0f * static_cast<float>(i)});
        const Vec3 root(0, 0, 0), left(-0.09f, 0, 0.12f), right(0.09f, 0, 0.12f), point(0, 0, 0.42f);
        flash.TwoSidedTriangle(blade, root, right, left, core, middle, middle);
        flash.TwoSidedTriangle(blade, left, right, point, middle, middle, tip);
    }
    // Each step fills a 45 degree sector with one spike: valleys at radius 0.06 on its borders and
    // a point half way between. For i = 1 the valleys lie at 45 and 90 degrees and the point at
    // 67.5, reaching 0.13 where the even spikes reach 0.17.
    for (int i = 0; i < 8; ++i) {
        const float a0 = glm::radians(45.0f * static_cast<float>(i));
        const float a1 = glm::radians(45.0f * static_cast<float>(i) + 22.5f);
        const float a2 = glm::radians(45.0f * static_cast<float>(i + 1));
        const float r = (i & 1) ? 0.13f : 0.17f;
        const Vec3 centre(0, 0, 0.05f);
        flash.TwoSidedTriangle(Mat4(1.0f), centre, centre + Vec3(std::cos(a0), std::sin(a0), 0) * 0.06f,
                               centre + Vec3(std::cos(a1), std::sin(a1), 0) * r, core, middle, tip);
        // The colours go by corner, so the faded one comes second here and last in the triangle
        // above; both put it on the spike's point.
        flash.TwoSidedTriangle(Mat4(1.0f), centre, centre + Vec3(std::cos(a1), std::sin(a1), 0) * r,
                               centre + Vec3(std::cos(a2), std::sin(a2), 0) * 0.06f, core, tip, middle);
    }
    return flash;
}

// A little cloud of dust and grit, centred on the origin, see-through.
MeshBuilder ImpactPuff() {
    MeshBuilder puff;
    const Vec4 dust = Srgb(196, 180, 156, 0.6f);
    const Vec3 lumps[] = {{0, 0.02f, 0},
                          {0.12f, 0.08f, 0.03f},
                          {-0.1f, 0.06f, -0.05f},
                          {0.02f, 0.14f, -0.1f},
                          {-0.04f, 0.1f, 0.11f}};
    const float radii[] = {0.16f, 0.11f, 0.12f, 0.09f, 0.1f};
    // Each lump is a little darker than the one before, down to 0.76 of the dust colour for the
    // fifth, while the factor of 1 on alpha keeps them equally see-through.
    for (int i = 0; i < 5; ++i) {
        puff.Ball(At(lumps[i]), radii[i], 1, 0.08f, 40u + static_cast<uint32_t>(i),
                  dust * Vec4(1.0f - 0.06f * static_cast<float>(i), 1.0f - 0.06f * static_cast<float>(i),
                              1.0f - 0.06f * static_cast<float>(i), 1.0f));
    }
    return puff;
}

const Vec4 kGunmetal = Srgb(54, 58, 66);
const Vec4 kSteel = Srgb(120, 126, 136);
const Vec4 kGrip = Srgb(96, 64, 40);
const Vec4 kAccent = Srgb(236, 120, 30);

// Sized for the big cat's paw: a good deal bigger than a person's.
MeshBuilder Pistol(float& muzzle) {
    MeshBuilder gun;
    gun.Box(Mat4(1.0f), {0, 0.05f, 0.09f}, {0.08f, 0.09f, 0.36f}, kGunmetal);
    gun.Box(Mat4(1.0f), {0, 0.105f, 0.09f}, {0.05f, 0.02f, 0.3f}, kSteel);
    // The barrel starts at the slide's front face, 0.09 + 0.36 / 2 = 0.27, and is 0.05 long, which
    // gives the 0.32 reported as the muzzle.
    gun.CylinderZ(At({0, 0.06f, 0.27f}), 0.022f, 0.05f, 8, kSteel);
    gun.Box(At({0, 0, -0.03f}, {-15, 0, 0}), {0, -0.08f, 0}, {0.07f, 0.18f, 0.09f}, kGrip);
    // The frame under the slide carries the trigger and its guard.
    gun.Box(Mat4(1.0f), {0, -0.01f, 0.07f}, {0.07f, 0.04f, 0.3f}, kGunmetal);
    gun.Box(Mat4(1.0f), {0, -0.075f, 0.08f}, {0.025f, 0.015f, 0.1f}, kGunmetal);
    gun.Box(Mat4(1.0f), {0, -0.05f, 0.125f}, {0.025f, 0.05f, 0.015f}, kGunmetal);
    gun.Box(Mat4(1.0f), {0, -0.045f, 0.07f}, {0.015f, 0.04f, 0.015f}, kSteel);
    gun.Box(Mat4(1.0f), {0, 0.12f, 0.25f}, {0.015f, 0.02f, 0.02f}, kAccent);
    muzzle = 0.32f;
    return gun;
}

MeshBuilder Rifle(float& muzzle) {
    MeshBuilder gun;
    const Vec4 wood = Srgb(132, 86, 48);
    gun.Box(Mat4(1.0f), {0, 0.06f, 0.12f}, {0.09f, 0.12f, 0.44f}, kGunmetal);
    // From the receiver's front at 0.34 the barrel runs 0.5 to 0.84, the value handed back as the
    // muzzle.
    gun.CylinderZ(At({0, 0.07f, 0.34f}), 0.028f, 0.5f, 8, kSteel);
    gun.Box(Mat4(1.0f), {0, 0.06f, 0.42f}, {0.075f, 0.08f, 0.2f}, wood);
    gun.TaperedBox(At({0, 0.04f, -0.26f}, {6, 0, 0}), Vec3(0), {0.07f, 0.12f, 0.36f}, {0.06f, 0.36f}, wood);
    gun.Box(At({0, 0, -0.02f}, {-15, 0, 0}), {0, -0.07f, 0}, {0.065f, 0.16f, 0.08f}, kGrip);
    gun.Box(At({0, 0, 0.16f}, {12, 0, 0}), {0, -0.1f, 0}, {0.05f, 0.2f, 0.09f}, kGunmetal);
    // A scope on the receiver, with the accent on its lens caps.
    gun.CylinderZ(At({0, 0.17f, 0.02f}), 0.03f, 0.24f, 8, kGunmetal);
    gun.CylinderZ(At({0, 0.17f, 0.26f}), 0.036f, 0.02f, 8, kAccent);
    // The mount spans heights 0.115 to 0.155, sinking into both the receiver's top at 0.12 and the
    // scope's underside at 0.14, so no gap shows.
    gun.Box(Mat4(1.0f), {0, 0.135f, 0.14f}, {0.03f, 0.04f, 0.08f}, kGunmetal);
    gun.Box(Mat4(1.0f), {0, 0.1f, 0.82f}, {0.012f, 0.04f, 0.015f}, kAccent);
    muzzle = 0.84f;
    return gun;
}

}  // namespace

void AddEffects(Catalogue& catalogue) {
    AddSingle(catalogue, "fx/bullet.glb", "Bullet", Bullet(), "Glow");
    AddSingle(catalogue, "fx/muzzle_flash.glb", "MuzzleFlash", MuzzleFlash(), "Glow");
    AddSingle(catalogue, "fx/impact_puff.glb", "ImpactPuff", ImpactPuff(), "Dust");
    auto gun = [&](const std::string& file, const std::string& root, float muzzleHeight,
                   MeshBuilder (*make)(float&)) {
        float muzzle = 0.0f;
        // The builder fills in `muzzle`, so it has to run before the node below is placed.
        const MeshBuilder mesh = make(muzzle);
        CatalogueEntry entry{"fx/" + file + ".glb", {}};
        entry.model.Single(root, mesh, "Painted");
        // Parent 0 is the root that Single has just made, so this must come after it.
        entry.model.Node("Muzzle", 0, {0, muzzleHeight, muzzle});
        catalogue.push_back(std::move(entry));
    };
    gun("pistol", "Pistol", 0.06f, Pistol);
    gun("rifle", "Rifle", 0.07f, Rifle);
}

}  // namespace world
