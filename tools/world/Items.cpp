#include "tools/world/Items.h"

#include <cmath>
#include <string>

#include "tools/world/Textures.h"

namespace world {

namespace {

MeshBuilder WoodenCrate() {
    MeshBuilder crate;
    const float s = 1.2f;
    const Vec4 boards = Srgb(196, 146, 86);
    const Vec4 frame = Srgb(132, 90, 50);
    crate.Box(Mat4(1.0f), {0, s * 0.5f, 0}, Vec3(s - 0.02f), boards);
    // A frame round every face's edges and a diagonal brace across it, proud of the boards.
    const float b = 0.12f, proud = 0.03f;
    for (int face = 0; face < 4; ++face) {
        const Mat4 side = At(Vec3(0), {0, 90.0f * static_cast<float>(face), 0});
        const float z = s * 0.5f + proud * 0.5f - 0.01f;
        crate.Box(side, {0, b * 0.5f, z}, {s, b, proud}, frame);
        crate.Box(side, {0, s - b * 0.5f, z}, {s, b, proud}, frame);
        crate.Box(side, {-s * 0.5f + b * 0.5f, s * 0.5f, z}, {b, s, proud}, frame);
        crate.Box(side, {s * 0.5f - b * 0.5f, s * 0.5f, z}, {b, s, proud}, frame);
        crate.Box(side * At({0, s * 0.5f, z}, {0, 0, 45}), Vec3(0), {s * 1.2f, b, proud * 0.8f}, frame);
    }
    crate.Box(Mat4(1.0f), {0, s + proud * 0.5f - 0.01f, 0}, {s, proud, b}, frame);
    crate.Box(Mat4(1.0f), {0, s + proud * 0.5f - 0.01f, 0}, {b, proud, s}, frame);
    return crate;
}

MeshBuilder MetalCrate() {
    MeshBuilder crate;
    const Vec3 size(1.4f, 1.0f, 1.0f);
    const Vec4 steel = Srgb(92, 112, 124);
    const Vec4 edge = Srgb(64, 76, 86);
    crate.Box(Mat4(1.0f), {0, size.y * 0.5f, 0}, size - Vec3(0.04f), steel);
    for (float x : {-1.0f, 1.0f}) {
        for (float z : {-1.0f, 1.0f}) {
            crate.Box(Mat4(1.0f), {x * (size.x * 0.5f - 0.05f), size.y * 0.5f, z * (size.z * 0.5f - 0.05f)},
                      {0.12f, size.y, 0.12f}, edge);
        }
    }
    for (float y : {0.05f, size.y - 0.05f}) {
        crate.Box(Mat4(1.0f), {0, y, 0}, {size.x, 0.1f, size.z}, edge);
    }
    // Ribs down the long sides and a yellow warning band.
    for (int i = -2; i <= 2; ++i) {
        crate.Box(Mat4(1.0f), {static_cast<float>(i) * 0.22f, size.y * 0.5f, 0},
                  {0.06f, size.y - 0.1f, size.z + 0.03f}, edge);
    }
    crate.Box(Mat4(1.0f), {0, size.y * 0.75f, 0}, {size.x - 0.3f, 0.1f, size.z + 0.04f}, Srgb(240, 196, 40));
    return crate;
}

MeshBuilder Barrel(const Vec4& paint) {
    MeshBuilder barrel;
    const float r = 0.3f, h = 0.9f;
    const Vec4 ring = paint * Vec4(0.65f, 0.65f, 0.65f, 1.0f);
    barrel.Cylinder(Mat4(1.0f), r, r, h, 12, paint);
    for (float y : {0.04f, h * 0.33f, h * 0.66f, h - 0.06f})
        barrel.Cylinder(At({0, y - 0.02f, 0}), r + 0.02f, r + 0.02f, 0.05f, 12, ring);
    barrel.Cylinder(At({r * 0.5f, h, 0.0f}), 0.05f, 0.05f, 0.02f, 6, Srgb(70, 70, 70));
    return barrel;
}

// An ISO container, 6.06 m long (along Z), its doors at the back, ribbed sides.
MeshBuilder Container(const Vec4& paint) {
    MeshBuilder box;
    const Vec3 size(2.44f, 2.59f, 6.06f);
    const Vec4 dark = paint * Vec4(0.7f, 0.7f, 0.7f, 1.0f);
    box.Box(Mat4(1.0f), {0, size.y * 0.5f, 0}, size - Vec3(0.1f, 0.0f, 0.1f), paint);
    // The corner posts and the top and bottom rails, standing proud of the walls.
    for (float x : {-1.0f, 1.0f}) {
        for (float z : {-1.0f, 1.0f}) {
            box.Box(Mat4(1.0f), {x * (size.x * 0.5f - 0.08f), size.y * 0.5f, z * (size.z * 0.5f - 0.08f)},
                    {0.16f, size.y, 0.16f}, dark);
        }
        for (float y : {0.08f, size.y - 0.08f}) {
            box.Box(Mat4(1.0f), {x * (size.x * 0.5f - 0.06f), y, 0}, {0.14f, 0.16f, size.z}, dark);
        }
    }
    for (int i = 0; i < 14; ++i) {
        const float z = -size.z * 0.5f + 0.45f + static_cast<float>(i) * (size.z - 0.9f) / 13.0f;
        box.Box(Mat4(1.0f), {0, size.y * 0.5f, z}, {size.x + 0.03f, size.y - 0.3f, 0.12f}, dark);
    }
    // Door bars at the back.
    for (float x : {-0.8f, -0.3f, 0.3f, 0.8f}) {
        box.Box(Mat4(1.0f), {x, size.y * 0.5f, -size.z * 0.5f + 0.02f}, {0.06f, size.y - 0.3f, 0.08f},
                Srgb(150, 150, 150));
    }
    return box;
}

// A sturdy pad to land on: a dark box with a yellow and black hazard border and a white target.
MeshBuilder LandingPad() {
    MeshBuilder pad;
    const float s = 4.0f, h = 0.6f;
    const Vec4 body = Srgb(60, 64, 70);
    pad.Box(Mat4(1.0f), {0, h * 0.5f, 0}, {s, h, s}, body);
    const float border = 0.35f;
    const int stripes = 10;
    for (int side = 0; side < 4; ++side) {
        const Mat4 face = At(Vec3(0), {0, 90.0f * static_cast<float>(side), 0});
        // Each side's top border stops short of the next corner, which the next side's covers:
        // no two stripes lie over each other.
        for (int i = 0; i < stripes; ++i) {
            const float w = (s - border) / static_cast<float>(stripes);
            const float x = -s * 0.5f + (static_cast<float>(i) + 0.5f) * w;
            const Vec4 c = ((i + side) & 1) ? Srgb(250, 200, 20) : Srgb(24, 24, 24);
            // Painted on, a hair off the faces: the top's border and the side's band.
            const float x0 = x - w * 0.5f, x1 = x + w * 0.5f, top = h + 0.005f, edge = s * 0.5f + 0.005f;
            pad.Quad(face, {x0, top, edge}, {x1, top, edge}, {x1, top, edge - border},
                     {x0, top, edge - border}, c);
            const float side0 = -s * 0.5f + static_cast<float>(i) * s / stripes, side1 = side0 + s / stripes;
            pad.Quad(face, {side0, h * 0.25f, edge}, {side1, h * 0.25f, edge}, {side1, h * 0.75f, edge},
                     {side0, h * 0.75f, edge}, c);
        }
    }
    pad.Ring(At({0, h + 0.01f, 0}), 1.1f, 1.35f, 0.025f, 24, Srgb(250, 250, 250));
    pad.Ring(At({0, h + 0.01f, 0}), 0.0f, 0.45f, 0.025f, 16, Srgb(236, 60, 40));
    return pad;
}

MeshBuilder HealthPack() {
    MeshBuilder pack;
    const Vec4 white = Srgb(248, 248, 248);
    const Vec4 red = Srgb(230, 36, 36);
    pack.Box(Mat4(1.0f), {0, 0.2f, 0}, {0.6f, 0.4f, 0.45f}, white);
    // The cross on the front, back and top.
    for (float z : {-1.0f, 1.0f}) {
        pack.Box(Mat4(1.0f), {0, 0.2f, z * 0.23f}, {0.3f, 0.09f, 0.02f}, red);
        pack.Box(Mat4(1.0f), {0, 0.2f, z * 0.23f}, {0.09f, 0.3f, 0.02f}, red);
    }
    pack.Box(Mat4(1.0f), {0, 0.405f, 0}, {0.3f, 0.02f, 0.09f}, red);
    pack.Box(Mat4(1.0f), {0, 0.405f, 0}, {0.09f, 0.02f, 0.3f}, red);
    return pack;
}

MeshBuilder AmmoBox() {
    MeshBuilder box;
    const Vec4 olive = Srgb(96, 118, 54);
    const Vec4 brass = Srgb(240, 190, 60);
    box.Box(Mat4(1.0f), {0, 0.17f, 0}, {0.6f, 0.34f, 0.32f}, olive);
    box.Box(Mat4(1.0f), {0, 0.36f, 0}, {0.62f, 0.05f, 0.34f}, olive * Vec4(0.8f, 0.8f, 0.8f, 1.0f));
    box.Box(Mat4(1.0f), {0, 0.17f, 0.165f}, {0.4f, 0.1f, 0.02f}, Srgb(250, 214, 40));
    // A row of rounds standing on the lid.
    for (int i = 0; i < 5; ++i) {
        const float x = -0.2f + static_cast<float>(i) * 0.1f;
        box.Cylinder(At({x, 0.385f, 0}), 0.03f, 0.03f, 0.12f, 8, brass);
        box.Cylinder(At({x, 0.505f, 0}), 0.03f, 0.0f, 0.06f, 8, Srgb(200, 110, 50));
    }
    return box;
}

// A coin standing on its edge, its faces toward +Z and -Z, about 0.5 m across so it reads.
MeshBuilder Coin() {
    MeshBuilder coin;
    const Vec4 gold = Srgb(255, 200, 40);
    const Vec4 rim = Srgb(214, 150, 20);
    const float r = 0.25f;
    coin.CylinderZ(At({0, r, -0.03f}), r, 0.06f, 20, rim);
    coin.CylinderZ(At({0, r, -0.04f}), r * 0.8f, 0.08f, 20, gold);
    coin.Box(Mat4(1.0f), {0, r, 0}, {0.07f, 0.22f, 0.09f}, rim);
    return coin;
}

}  // namespace

void AddItems(Catalogue& catalogue) {
    const services::DecodedImage planksNormals = PlanksNormals();
    AddTextured(catalogue, "props/crate_wood.glb", "CrateWood", WoodenCrate(), "Planks", Planks(), 0.6f,
                &planksNormals);
    AddSingle(catalogue, "props/crate_metal.glb", "CrateMetal", MetalCrate());
    AddSingle(catalogue, "props/barrel_red.glb", "BarrelRed", Barrel(Srgb(200, 52, 40)));
    AddSingle(catalogue, "props/barrel_blue.glb", "BarrelBlue", Barrel(Srgb(44, 96, 180)));
    AddSingle(catalogue, "props/container_red.glb", "ContainerRed", Container(Srgb(178, 56, 40)));
    AddSingle(catalogue, "props/container_blue.glb", "ContainerBlue", Container(Srgb(40, 92, 160)));
    AddSingle(catalogue, "props/land_cube.glb", "LandCube", LandingPad());
    AddSingle(catalogue, "props/health_pack.glb", "HealthPack", HealthPack());
    AddSingle(catalogue, "props/ammo_box.glb", "AmmoBox", AmmoBox());
    AddSingle(catalogue, "props/coin.glb", "Coin", Coin());
}

}  // namespace world
