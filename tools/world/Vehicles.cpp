/*
 * Builds each car from coloured boxes and cylinders and appends it to the catalogue as one entry.
 * The shapes go into one MeshBuilder per detachable part, and each built mesh is attached to its
 * own node under the root. Both cars share Wheels, while Ends serves the saloon alone. Sizes and
 * positions are in the car's own space, and the pickup's halves are then shifted to their nodes.
 */
#include "tools/world/Vehicles.h"

namespace world {

namespace {

// Wheel centres stand this high, so the tyres touch y = 0 whatever the radius. The bodies' heights
// are separate numbers and do not follow it.
constexpr float kWheelRadius = 0.34f;
constexpr float kWheelWidth = 0.24f;

const Vec4 kGlass = Srgb(70, 96, 120);
const Vec4 kTyre = Srgb(34, 34, 36);
const Vec4 kHub = Srgb(186, 190, 196);
const Vec4 kLamp = Srgb(255, 244, 200);
const Vec4 kTail = Srgb(220, 30, 30);
const Vec4 kTrim = Srgb(44, 46, 50);

// Four wheels, `track` apart side to side, at `front` and `rear` along Z.
MeshBuilder Wheels(float track, float front, float rear) {
    MeshBuilder wheels;
    for (float z : {front, rear}) {
        for (float side : {-1.0f, 1.0f}) {
            // A cylinder along X: turned from the Y axis, outward face at the side.
            const float outer = side * (track * 0.5f + kWheelWidth * 0.5f);
            // The saloon's track of 1.7 puts this at 0.97 from the middle, 0.07 beyond the body's
            // side at 0.9.
            const Mat4 axle = At({outer, kWheelRadius, z}, {0, 0, side * 90.0f});
            wheels.Cylinder(axle, kWheelRadius, kWheelRadius, kWheelWidth, 12, kTyre);
            // The hub sits 0.01 further out than the tyre, so their faces do not share a plane.
            wheels.Cylinder(At({outer + side * 0.01f, kWheelRadius, z}, {0, 0, side * 90.0f}),
                            kWheelRadius * 0.55f, kWheelRadius * 0.5f, 0.03f, 8, kHub);
        }
    }
    return wheels;
}

// The lights and bumpers at the ends of a body `width` wide, front at `front`, back at `back`.
void Ends(MeshBuilder& body, float width, float front, float back, float lampHeight) {
    for (float side : {-1.0f, 1.0f}) {
        body.Box(Mat4(1.0f), {side * (width * 0.5f - 0.25f), lampHeight, front}, {0.32f, 0.14f, 0.04f},
                 kLamp);
        body.Box(Mat4(1.0f), {side * (width * 0.5f - 0.22f), lampHeight, back}, {0.28f, 0.14f, 0.04f}, kTail);
    }
    // The bumpers reach 0.02 past the body on each side, and 0.02 past `front` and `back`, level
    // with the lamps' outer faces.
    body.Box(Mat4(1.0f), {0, 0.42f, front - 0.06f}, {width + 0.04f, 0.16f, 0.16f}, kTrim);
    body.Box(Mat4(1.0f), {0, 0.42f, back + 0.06f}, {width + 0.04f, 0.16f, 0.16f}, kTrim);
}

void AddSaloon(Catalogue& catalogue) {
    CatalogueEntry entry{"props/car_saloon.glb", {}};
    ModelAssembly& model = entry.model;
    const Vec4 paint = Srgb(40, 128, 184);
    const float width = 1.8f, length = 4.3f;
    MeshBuilder body;
    // The lower body sits on the axles; the cabin tapers to the roof.
    body.Box(Mat4(1.0f), {0, 0.72f, 0}, {width, 0.62f, length}, paint);
    body.TaperedBox(Mat4(1.0f), {0, 1.3f, -0.25f}, {width - 0.1f, 0.56f, 2.2f}, {width - 0.3f, 1.5f}, kGlass);
    body.Box(Mat4(1.0f), {0, 1.6f, -0.25f}, {width - 0.28f, 0.05f, 1.48f}, paint);
    // Painted pillars over the glass. The cabin's half width shrinks from 0.85 to 0.75 going up,
    // so a pillar's outer face at 0.825 shows from about y = 1.16.
    for (float side : {-1.0f, 1.0f}) {
        body.Box(Mat4(1.0f), {side * (width * 0.5f - 0.1f), 1.3f, -0.25f}, {0.05f, 0.5f, 0.1f}, paint);
    }
    // The extra 0.01 moves the lamps out of the body's end faces: at the front they span z = 2.14
    // to 2.18 around the face at 2.15.
    Ends(body, width, length * 0.5f + 0.01f, -length * 0.5f - 0.01f, 0.82f);
    const int car = model.Node("Car", -1);
    model.Attach(model.Node("Body", car), body.Build("Body"), model.Material("Painted"));
    model.Attach(model.Node("Wheels", car), Wheels(width - 0.1f, 1.35f, -1.35f).Build("Wheels"),
                 model.Material("Painted"));
    catalogue.push_back(std::move(entry));
}

void AddPickup(Catalogue& catalogue) {
    CatalogueEntry entry{"props/car_pickup.glb", {}};
    ModelAssembly& model = entry.model;
    const Vec4 paint = Srgb(234, 150, 36);
    const float width = 1.9f;
    // The two halves meet at z = -0.4: the cab and bonnet in front, the bed behind. Each part's
    // node sits at its own middle, so a detached part spins about itself.
    const float split = -0.4f;
    const float front = 2.4f, back = -2.5f;
    const Vec3 frontMiddle(0, 0, (front + split) * 0.5f), rearMiddle(0, 0, (split + back) * 0.5f);
    // Shapes below are written in car coordinates; these matrices take off the offset that the
    // part's node adds back. The front middle is z = 1.0, so a lamp at 2.41 is stored at 1.41.
    // Each matrix must match its node's position, or the part shifts when assembled.
    const Mat4 toFront = At(-frontMiddle), toRear = At(-rearMiddle);

    MeshBuilder cab;
    cab.Box(toFront, {0, 0.8f, (front + split) * 0.5f}, {width, 0.7f, front - split}, paint);
    cab.TaperedBox(toFront, {0, 1.45f, split + 0.75f}, {width - 0.1f, 0.6f, 1.5f}, {width - 0.25f, 1.1f},
                   kGlass);
    cab.Box(toFront, {0, 1.77f, split + 0.7f}, {width - 0.22f, 0.05f, 1.12f}, paint);
    // Lamps and bumpers are placed by hand here, since Ends puts both ends into one builder and
    // these must come away with their own half.
    cab.Box(toFront, {0, 0.8f, front + 0.01f}, {1.0f, 0.3f, 0.04f}, kTrim);
    for (float side : {-1.0f, 1.0f}) {
        cab.Box(toFront, {side * (width * 0.5f - 0.25f), 0.95f, front + 0.01f}, {0.3f, 0.16f, 0.04f}, kLamp);
    }
    cab.Box(toFront, {0, 0.42f, front + 0.05f}, {width + 0.04f, 0.18f, 0.16f}, kTrim);

    MeshBuilder bed;
    bed.Box(toRear, {0, 0.55f, (split + back) * 0.5f}, {width, 0.2f, split - back}, kTrim);
    // The side walls stand on the floor's top at y = 0.65 and fill x = 0.83 to 0.95. The end walls
    // are narrower by both thicknesses, 0.24, so they fit exactly between them.
    for (float side : {-1.0f, 1.0f}) {
        bed.Box(toRear, {side * (width * 0.5f - 0.06f), 0.95f, (split + back) * 0.5f},
                {0.12f, 0.6f, split - back}, paint);
        bed.Box(toRear, {side * (width * 0.5f - 0.22f), 0.95f, back - 0.01f}, {0.26f, 0.14f, 0.04f}, kTail);
    }
    bed.Box(toRear, {0, 0.95f, back + 0.06f}, {width - 0.24f, 0.6f, 0.12f}, paint);
    bed.Box(toRear, {0, 0.95f, split - 0.06f}, {width - 0.24f, 0.6f, 0.12f}, paint);
    bed.Box(toRear, {0, 0.42f, back - 0.05f}, {width + 0.04f, 0.18f, 0.16f}, kTrim);

    const int car = model.Node("Car", -1);
    model.Attach(model.Node("FrontPart", car, frontMiddle), cab.Build("FrontPart"),
                 model.Material("Painted"));
    model.Attach(model.Node("RearPart", car, rearMiddle), bed.Build("RearPart"), model.Material("Painted"));
    // The wheels are one mesh under the root with no offset, so they stay behind when either half
    // is detached.
    model.Attach(model.Node("Wheels", car), Wheels(width - 0.1f, 1.5f, -1.6f).Build("Wheels"),
                 model.Material("Painted"));
    // `model` refers into `entry`, so it must not be used after this move.
    catalogue.push_back(std::move(entry));
}

}  // namespace

void AddVehicles(Catalogue& catalogue) {
    AddSaloon(catalogue);
    AddPickup(catalogue);
}

}  // namespace world
