/*
 * Builds a rigged, skinned and animated soldier entirely from code, with no art files read here.
 * MakeEnemy places the joints first, because BuildMesh reads their rest positions to lay tubes,
 * boxes and ellipsoids along them and binds each shape to joints by weight. PaintFur and PaintGear
 * fill two textures through the same rectangles that BuildMesh hands to its shapes, so a moved
 * rectangle stays in step on both sides. The clips come last: small pose functions turn and shift
 * joints as a function of time, and the rig samples them against the finished mesh. Joint indices
 * travel between these steps in Soldier.
 */
#include "tools/creatures/Enemy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/creatures/Canvas.h"
#include "tools/creatures/MeshBuilder.h"
#include "tools/creatures/Rig.h"
#include "tools/creatures/Shaping.h"

namespace creatures {

namespace {

// EnemyFur's layout.
const UvRect kHeadFur{{0.0f, 0.0f}, {0.5f, 0.5f}};
// The snout, the lower jaw and the brows all wear this patch, so repainting it changes all three.
const UvRect kMuzzle{{0.5f, 0.0f}, {0.75f, 0.25f}};
const UvRect kEar{{0.75f, 0.0f}, {1.0f, 0.25f}};
const UvRect kEye{{0.5f, 0.25f}, {0.625f, 0.375f}};
const UvRect kNose{{0.625f, 0.25f}, {0.75f, 0.375f}};
const UvRect kArmFur{{0.0f, 0.5f}, {0.5f, 1.0f}};
// The neck and the tail share this patch.
const UvRect kMane{{0.5f, 0.5f}, {1.0f, 1.0f}};

// EnemyGear's layout: the torso (trousers, belt, vest from bottom to top), then flat swatches.
const UvRect kTorsoGear{{0.0f, 0.0f}, {0.5f, 1.0f}};
// The order fixes both a swatch's cell in SwatchRect and its row in kSwatchColors, so a new entry
// goes before SwatchCount with its colour at the same place in that table.
enum Swatch { Khaki, Vest, Boot, Metal, Wood, Beret, Strap, SwatchCount };
// Lays the swatches out two to a row in the right half of the texture, each inset by 0.02 so that
// filtering at a swatch's edge does not reach its neighbour's colour. Metal is 3, so it gets
// column 0.75 and row 0.25, giving (0.77, 0.27) to (0.98, 0.48). Eight cells fit; a ninth would
// fall below the texture.
UvRect SwatchRect(Swatch swatch) {
    const float column = 0.5f + 0.25f * static_cast<float>(swatch % 2);
    const float row = 0.25f * static_cast<float>(swatch / 2);
    return {{column + 0.02f, row + 0.02f}, {column + 0.23f, row + 0.23f}};
}
const engine::Vec3 kSwatchColors[SwatchCount] = {
    {0.66f, 0.60f, 0.42f}, {0.78f, 0.10f, 0.08f}, {0.10f, 0.09f, 0.08f}, {0.20f, 0.21f, 0.23f},
    {0.45f, 0.27f, 0.13f}, {0.55f, 0.05f, 0.06f}, {0.32f, 0.28f, 0.18f},
};

// Each Fill callback receives u and v running 0 to 1 within its own rectangle, not across the
// whole canvas, so a pattern keeps its proportions if the rectangle moves.
services::DecodedImage PaintFur() {
    Canvas canvas(128);
    const engine::Vec3 sand(0.76f, 0.62f, 0.40f);
    const engine::Vec3 dark(0.22f, 0.16f, 0.11f);
    // Thresholding smooth noise between 0.62 and 0.68 leaves separate blotches with slightly soft
    // edges. Raising the two limits makes spots rarer, and a larger scale makes them smaller and
    // more numerous.
    const auto spotted = [&](float u, float v, float scale) {
        const float spot =
            Smooth(0.62f, 0.68f, Canvas::Noise(u * scale, v * scale, 5, static_cast<int>(scale)));
        // Subtracting 0.5 centres the grain, so it lightens as much as it darkens and the average
        // colour stays put.
        const float grain = Canvas::Noise(u * 30.0f, v * 30.0f, 9, 30) - 0.5f;
        return glm::mix(sand, dark, spot * 0.85f) * (1.0f + 0.1f * grain);
    };
    canvas.Fill(kHeadFur, [&](float u, float v) {
        // This is 0 at u 0.5 and 1 at both ends of u, which meet on a closed shape, so the pale
        // fur is symmetric and shows no seam. It is fully pale below u 0.1 and above u 0.9.
        const float under = std::abs(u - 0.5f) * 2.0f;
        return glm::mix(spotted(u, v, 8.0f), sand * 1.15f, Smooth(0.6f, 0.8f, under));
    });
    canvas.Fill(kMuzzle, [&](float, float v) { return glm::mix(dark * 1.3f, dark * 0.6f, v); });
    canvas.Fill(kEar, [&](float, float v) {
        return glm::mix(dark, engine::Vec3(0.45f, 0.3f, 0.28f), Smooth(0.5f, 0.6f, v));
    });
    canvas.Fill(kEye, [&](float, float v) {
        // Hostile eyes: amber-red with a black pupil at the front.
        const engine::Vec3 iris = glm::mix(engine::Vec3(0.6f, 0.05f, 0.02f), engine::Vec3(1.0f, 0.45f, 0.05f),
                                           Smooth(0.4f, 0.75f, v));
        return glm::mix(iris, engine::Vec3(0.02f), Smooth(0.86f, 0.9f, v));
    });
    canvas.Fill(kNose, [&](float, float) { return engine::Vec3(0.05f, 0.04f, 0.04f); });
    canvas.Fill(kArmFur, [&](float u, float v) { return spotted(u, v, 6.0f); });
    canvas.Fill(kMane, [&](float u, float v) {
        // The noise changes eight times faster around the tube than along it, which stretches it
        // into hair-like streaks running lengthwise.
        const float streak = Canvas::Noise(u * 24.0f, v * 3.0f, 13, 24);
        return glm::mix(dark * 1.4f, dark * 0.7f, streak);
    });
    return canvas.image();
}

services::DecodedImage PaintGear() {
    Canvas canvas(128);
    const auto cloth = [&](engine::Vec3 color, float u, float v) {
        const float weave = Canvas::Noise(u * 40.0f, v * 40.0f, 17, 40) - 0.5f;
        return color * (1.0f + 0.12f * weave);
    };
    canvas.Fill(kTorsoGear, [&](float u, float v) {
        // Trousers up to the belt, then the vest; the vest opens down the front over a khaki shirt.
        if (v < 0.36f) return cloth(kSwatchColors[Khaki], u, v);
        // The belt is left without weave, and the strip from u 0.47 to 0.53 is brightened 1.8
        // times as a buckle.
        if (v < 0.43f) return kSwatchColors[Strap] * (std::abs(u - 0.5f) < 0.03f ? 1.8f : 1.0f);
        const bool opening = std::abs(u - 0.5f) < 0.035f && v > 0.5f;
        const engine::Vec3 vest = cloth(kSwatchColors[Vest], u, v);
        // The last stretch of v darkens the vest into a collar edge; the shirt in the opening
        // keeps its own shade there.
        return opening ? cloth(kSwatchColors[Khaki] * 0.85f, u, v) : vest * (v > 0.93f ? 0.7f : 1.0f);
    });
    for (int s = 0; s < SwatchCount; ++s) {
        const auto swatch = static_cast<Swatch>(s);
        canvas.Fill(SwatchRect(swatch), [&](float u, float v) { return cloth(kSwatchColors[s], u, v); });
    }
    return canvas.image();
}

// Joint indices into the rig; `end` is the hand of an arm or the foot of a leg.
struct Limb {
    int upper, lower, end;
};

// The rig and the indices of its joints. The indices hold nothing useful until MakeEnemy assigns
// them, so BuildMesh and the clips must come after that.
struct Soldier {
    Rig rig;
    int hips, spine, chest, neck, head;
    Limb leftArm, rightArm, leftLeg, rightLeg;
};

// Adds a chain of three joints, each the parent of the next, and builds their names from the
// pieces: "Left", "Arm" and "Hand" give LeftUpperArm, LeftLowerArm and LeftHand.
Limb AddLimb(Rig& rig, const std::string& side, const std::string& part, const std::string& end, int parent,
             engine::Vec3 top, engine::Vec3 middle, engine::Vec3 bottom) {
    const int upper = rig.AddJoint(side + "Upper" + part, parent, top);
    const int lower = rig.AddJoint(side + "Lower" + part, upper, middle);
    return {upper, lower, rig.AddJoint(side + end, lower, bottom)};
}

// The values index the mesh's material list in MakeEnemy, so their order must match it.
enum Slot { FurSlot, GearSlot };

void BuildMesh(const Soldier& s, MeshBuilder& mesh) {
    const Rig& rig = s.rig;
    const engine::Vec3 up(0, 1, 0), forward(0, 0, 1);
    const engine::Quat none(1, 0, 0, 0);
    const auto turn = [](float degrees, engine::Vec3 axis) {
        return glm::angleAxis(glm::radians(degrees), axis);
    };

    // A slot stays in force for every shape added until the next SetSlot. The torso's sections run
    // bottom to top because PaintGear puts the trousers at low v and the collar at high v.
    mesh.SetSlot(GearSlot);
    // The torso upright, its sections level: trousers at the hips, the vest over the chest.
    mesh.AddTube(
        {
            {{0, 0.8f, 0}, 0.17f, 0.12f, Weights::Of(s.hips)},
            {{0, 0.93f, 0}, 0.19f, 0.14f, Weights::Of(s.hips)},
            {{0, 1.08f, 0.005f}, 0.18f, 0.13f, Weights::Mix(s.hips, s.spine, 0.6f)},
            {{0, 1.23f, 0.01f}, 0.205f, 0.15f, Weights::Mix(s.spine, s.chest, 0.5f)},
            {{0, 1.36f, 0.01f}, 0.23f, 0.155f, Weights::Of(s.chest)},
            {{0, 1.46f, 0.0f}, 0.2f, 0.125f, Weights::Of(s.chest)},
            {{0, 1.52f, 0.01f}, 0.09f, 0.08f, Weights::Mix(s.chest, s.neck, 0.5f)},
        },
        forward, 14, 2, kTorsoGear, true, true, up);
    for (float x : {0.075f, -0.075f})
        mesh.AddBox({x, 1.21f, 0.135f}, {0.045f, 0.04f, 0.025f}, none, SwatchRect(Khaki),
                    Weights::Of(s.chest));
    // A strap across the chest for the rifle's sling.
    mesh.AddBox({0.0f, 1.33f, 0.0f}, {0.2f, 0.022f, 0.148f}, turn(-35.0f, forward), SwatchRect(Strap),
                Weights::Of(s.chest));

    // Sleeves and trousers: tubes down each limb, blended at the joints.
    const auto limbTube = [&](const Limb& limb, int body, engine::Vec3 start, float top, float middle,
                              float bottom, UvRect uv, bool toEnd) {
        const engine::Vec3 a = rig.Position(limb.upper), b = rig.Position(limb.lower),
                           c = rig.Position(limb.end);
        // Sharing the weight half and half at the body and at the middle joint spreads a bend over
        // the neighbouring sections, while the section between them follows the upper joint alone.
        std::vector<Section> sections{
            {start, top, top, Weights::Mix(body, limb.upper, 0.5f)},
            {glm::mix(a, b, 0.35f), top * 0.95f, top * 0.95f, Weights::Of(limb.upper)},
            {b, middle, middle, Weights::Mix(limb.upper, limb.lower, 0.5f)},
        };
        if (toEnd) {
            sections.push_back({glm::mix(b, c, 0.5f), (middle + bottom) * 0.5f, (middle + bottom) * 0.5f,
                                Weights::Of(limb.lower)});
            sections.push_back({c, bottom, bottom, Weights::Mix(limb.lower, limb.end, 0.5f)});
        } else {
            // A sleeve stops at the elbow, which bends too sharply for one tube: a ball covers the bend.
            mesh.AddEllipsoid(b, engine::Vec3(middle), {1, 0, 0, 0}, 10, 6, uv,
                              Weights::Mix(limb.upper, limb.lower, 0.5f));
        }
        mesh.AddTube(sections, forward, 10, 2, uv);
    };
    for (const Limb* arm : {&s.leftArm, &s.rightArm}) {
        // The sleeve starts 0.04 towards the body's middle from the shoulder, which buries its end
        // in the torso. The bottom radius is 0 because a sleeve that stops at the elbow never
        // reads it.
        limbTube(*arm, s.chest,
                 rig.Position(arm->upper) +
                     engine::Vec3(rig.Position(arm->upper).x > 0 ? -0.04f : 0.04f, 0.02f, 0),
                 0.075f, 0.066f, 0.0f, SwatchRect(Khaki), false);
        // Bound to the chest alone, this cap stays still while the arm swings beneath it and hides
        // the shoulder's bend.
        mesh.AddEllipsoid(rig.Position(arm->upper) + engine::Vec3(0, 0.01f, 0), {0.085f, 0.07f, 0.085f}, none,
                          10, 6, SwatchRect(Vest), Weights::Of(s.chest));
    }
    for (const Limb* leg : {&s.leftLeg, &s.rightLeg}) {
        limbTube(*leg, s.hips, rig.Position(leg->upper) + engine::Vec3(0, 0.04f, 0), 0.11f, 0.08f, 0.064f,
                 SwatchRect(Khaki), true);
        const engine::Vec3 foot = rig.Position(leg->end);
        // The height is fixed rather than taken from the foot joint: a half height of 0.06 about y
        // 0.06 puts the sole exactly at y 0, while the joint sits at 0.11.
        mesh.AddBox({foot.x, 0.06f, foot.z + 0.05f}, {0.062f, 0.06f, 0.125f}, none, SwatchRect(Boot),
                    Weights::Of(leg->end));
        mesh.AddBox({foot.x, 0.125f, foot.z + 0.005f}, {0.066f, 0.035f, 0.075f}, none, SwatchRect(Boot),
                    Weights::Mix(leg->lower, leg->end, 0.5f));
    }
    // A beret, cocked to the right.
    const engine::Vec3 skull(0, 1.67f, 0.03f);
    // The ellipsoid is thin along z, so the right-hand turn, applied first, stands that axis
    // upright, and the second tips it 10 degrees towards -x. The offset and radii are not scaled
    // by k below, so a change of head size needs a matching change here.
    mesh.AddEllipsoid(skull + engine::Vec3(-0.01f, 0.115f, -0.015f), {0.14f, 0.14f, 0.04f},
                      turn(10.0f, forward) * turn(-90.0f, engine::Vec3(1, 0, 0)), 12, 6, SwatchRect(Beret),
                      Weights::Of(s.head));
    // The rifle, on the right hand: stock, receiver and grip, magazine, handguard, barrel, sight.
    const Weights gun = Weights::Of(s.rightArm.end);
    // The rifle is modelled where the rest pose holds it, with the right hand at its grip and the
    // left at its handguard. It follows the right hand only, so the left stays on it just as long
    // as both arms move together.
    const float x = -0.07f;
    mesh.AddBox({x, 1.13f, 0.02f}, {0.024f, 0.05f, 0.09f}, turn(6.0f, engine::Vec3(1, 0, 0)),
                SwatchRect(Wood), gun);
    mesh.AddBox({x, 1.16f, 0.20f}, {0.03f, 0.04f, 0.11f}, none, SwatchRect(Metal), gun);
    mesh.AddBox({x, 1.10f, 0.15f}, {0.017f, 0.045f, 0.02f}, turn(-15.0f, engine::Vec3(1, 0, 0)),
                SwatchRect(Metal), gun);
    mesh.AddBox({x, 1.08f, 0.25f}, {0.017f, 0.055f, 0.025f}, turn(15.0f, engine::Vec3(1, 0, 0)),
                SwatchRect(Metal), gun);
    mesh.AddBox({x, 1.155f, 0.42f}, {0.027f, 0.03f, 0.11f}, none, SwatchRect(Wood), gun);
    mesh.AddBox({x, 1.165f, 0.64f}, {0.012f, 0.012f, 0.12f}, none, SwatchRect(Metal), gun);
    mesh.AddBox({x, 1.165f, 0.755f}, {0.017f, 0.017f, 0.012f}, none, SwatchRect(Metal), gun);
    mesh.AddBox({x, 1.215f, 0.22f}, {0.01f, 0.015f, 0.03f}, none, SwatchRect(Metal), gun);

    mesh.SetSlot(FurSlot);
    // Neck with its dark mane, the head and its long dark snout, round ears, scowling eyes.
    mesh.AddTube({{{0, 1.44f, -0.01f}, 0.075f, 0.08f, Weights::Of(s.chest)},
                  {rig.Position(s.neck), 0.07f, 0.075f, Weights::Mix(s.chest, s.neck, 0.5f)},
                  {skull + engine::Vec3(0, -0.03f, -0.03f), 0.07f, 0.08f, Weights::Of(s.head)}},
                 forward, 10, 2, kMane, true, true, up);
    const Weights head = Weights::Of(s.head);
    const float k = 1.2f;  // a big head reads at a distance
    // Offsets grow with the same factor as the radii, so changing k enlarges the head about the
    // skull's centre without the features drifting apart. The nose, at 0.258, ends up about 0.31
    // in front.
    const auto at = [&](float x, float y, float z) { return skull + engine::Vec3(x, y, z) * k; };
    mesh.AddEllipsoid(skull, engine::Vec3(0.11f, 0.105f, 0.12f) * k, none, 14, 9, kHeadFur, head);
    mesh.AddEllipsoid(at(0, -0.035f, 0.14f), engine::Vec3(0.065f, 0.06f, 0.12f) * k, none, 10, 7, kMuzzle,
                      head);
    mesh.AddEllipsoid(at(0, -0.085f, 0.1f), engine::Vec3(0.05f, 0.03f, 0.09f) * k, none, 8, 5, kMuzzle, head);
    mesh.AddEllipsoid(at(0, -0.005f, 0.258f), engine::Vec3(0.03f, 0.022f, 0.02f) * k, none, 8, 5, kNose,
                      head);
    for (float sign : {1.0f, -1.0f}) {
        mesh.AddEllipsoid(at(0.05f * sign, 0.03f, 0.098f), engine::Vec3(0.024f, 0.017f, 0.014f) * k,
                          turn(20.0f * sign, up), 8, 5, kEye, head);
        // The turn about the forward axis lifts each brow's outer end and drops its inner one,
        // which makes the scowl; mirroring the sign keeps both sides alike.
        mesh.AddBox(at(0.05f * sign, 0.056f, 0.102f), engine::Vec3(0.032f, 0.009f, 0.012f) * k,
                    turn(22.0f * sign, forward), kMuzzle, head);
        mesh.AddEllipsoid(at(0.085f * sign, 0.1f, -0.03f), engine::Vec3(0.052f, 0.06f, 0.016f) * k,
                          turn(-15.0f * sign, forward), 8, 6, kEar, head);
    }
    // A short bushy tail, so it reads as an animal from behind too.
    mesh.AddTube({{{0, 0.98f, -0.08f}, 0.035f, 0.035f, Weights::Of(s.hips)},
                  {{0, 0.9f, -0.22f}, 0.05f, 0.05f, Weights::Of(s.hips)},
                  {{0, 0.76f, -0.3f}, 0.045f, 0.045f, Weights::Of(s.hips)}},
                 up, 8, 3, kMane);
    // Forearms and hands.
    for (const Limb* arm : {&s.leftArm, &s.rightArm}) {
        const engine::Vec3 elbow = rig.Position(arm->lower), hand = rig.Position(arm->end);
        // Starting a tenth of the way down puts the tube's end about 0.03 from the elbow, inside
        // the sleeve's ball of radius 0.066, so no gap shows.
        mesh.AddTube({{glm::mix(elbow, hand, 0.1f), 0.055f, 0.055f, Weights::Of(arm->lower)},
                      {glm::mix(elbow, hand, 0.6f), 0.045f, 0.045f, Weights::Of(arm->lower)},
                      {hand, 0.04f, 0.04f, Weights::Mix(arm->lower, arm->end, 0.5f)}},
                     up, 8, 2, kArmFur);
        mesh.AddEllipsoid(hand + glm::normalize(hand - elbow) * 0.02f, {0.048f, 0.05f, 0.05f}, none, 8, 6,
                          kArmFur, Weights::Of(arm->end));
    }
}

// One leg's stride at `phase`: the thigh swings, the knee bends while the foot travels forward.
void Stride(Pose& pose, const Limb& leg, float phase, float reach, float bend) {
    const float swing = std::sin(kTau * phase);
    // The cosine is positive while the sine rises, which is when the leg travels forward, so the
    // knee bends only in that half of the cycle. Walking with reach 25 and bend 40, phase 0 turns
    // thigh, knee and foot by -12, 45 and -12 degrees; phase 0.25 gives -25, 5 and 7.5. A negative
    // turn about x swings the leg forward.
    const float forward = std::max(0.0f, std::cos(kTau * phase));
    pose.Turn(leg.upper, {-reach * swing - 0.3f * bend * forward, 0, 0});
    // The extra 5 degrees keep the knee from ever locking straight.
    pose.Turn(leg.lower, {bend * forward + 5.0f, 0, 0});
    pose.Turn(leg.end, {-0.3f * bend * forward + 0.3f * reach * swing, 0, 0});
}

// Both arms turned alike about the shoulders' common axis keep the rifle in both hands.
void Arms(Pose& pose, const Soldier& s, float degrees) {
    // Both shoulders rest at the same height and depth under the chest, so an equal turn about x
    // carries the two hands as one rigid piece. Negative degrees raise the rifle. Turning an elbow
    // or one shoulder alone would pull the left hand off it.
    pose.Turn(s.leftArm.upper, {degrees, 0, 0});
    pose.Turn(s.rightArm.upper, {degrees, 0, 0});
}

// `length` must equal the clip's own length, so that the last moment completes a whole cycle and
// meets the first.
void Locomotion(Pose& pose, const Soldier& s, float t, float length, float reach, float bend, float lean,
                float bob) {
    const float cycle = t / length;
    Stride(pose, s.leftLeg, cycle, reach, bend);
    Stride(pose, s.rightLeg, cycle + 0.5f, reach, bend);
    // Two beats a cycle, one for each step. The hips sink between 0 and twice `bob` and do not
    // rise above their rest height: up to 0.024 walking and 0.06 running.
    const float beat = std::cos(kTau * cycle * 2.0f);
    pose.Shift(s.hips, {0, -bob * (1.0f + beat), 0});
    pose.Turn(s.hips, {0, 6.0f * std::sin(kTau * cycle), 0});
    pose.Turn(s.spine, {lean, -4.0f * std::sin(kTau * cycle), 0});
    pose.Turn(s.chest, {0, -4.0f * std::sin(kTau * cycle), 0});
    // Undoes the spine's lean so the head stays level.
    pose.Turn(s.neck, {-lean, 0, 0});
    Arms(pose, s, 3.0f * beat);
}

}  // namespace

assets::Model MakeEnemy() {
    Soldier s;
    Rig& rig = s.rig;
    // Positions are measured from the model's origin, not from the parent joint. A parent must be
    // added first, since its index is needed here; -1 marks the root.
    s.hips = rig.AddJoint("Hips", -1, {0, 0.93f, 0});
    s.spine = rig.AddJoint("Spine", s.hips, {0, 1.09f, 0});
    s.chest = rig.AddJoint("Chest", s.spine, {0, 1.30f, 0});
    s.neck = rig.AddJoint("Neck", s.chest, {0, 1.50f, 0.02f});
    s.head = rig.AddJoint("Head", s.neck, {0, 1.60f, 0.03f});
    // Its left is +x. The right hand holds the rifle's grip, the left its handguard.
    s.leftArm = AddLimb(rig, "Left", "Arm", "Hand", s.chest, {0.21f, 1.45f, 0}, {0.16f, 1.22f, 0.16f},
                        {-0.02f, 1.13f, 0.40f});
    s.rightArm = AddLimb(rig, "Right", "Arm", "Hand", s.chest, {-0.21f, 1.45f, 0}, {-0.25f, 1.20f, -0.04f},
                         {-0.11f, 1.10f, 0.17f});
    s.leftLeg = AddLimb(rig, "Left", "Leg", "Foot", s.hips, {0.11f, 0.89f, 0}, {0.12f, 0.5f, 0.02f},
                        {0.12f, 0.11f, -0.01f});
    s.rightLeg = AddLimb(rig, "Right", "Leg", "Foot", s.hips, {-0.11f, 0.89f, 0}, {-0.12f, 0.5f, 0.02f},
                         {-0.12f, 0.11f, -0.01f});

    MeshBuilder mesh;
    BuildMesh(s, mesh);
    assets::Model model;
    model.meshes.push_back(mesh.Build("Body", 2, true));
    // Maps FurSlot to material 0 and GearSlot to material 1. The materials in turn name textures 0
    // and 1, so the pushes below must keep fur before gear.
    model.meshMaterials.push_back({0, 1});
    model.textures.push_back(PaintFur());
    model.textures.push_back(PaintGear());
    model.materials.push_back({"EnemyFur", engine::Vec4(1.0f), 0, -1});
    model.materials.push_back({"EnemyGear", engine::Vec4(1.0f), 1, -1});
    rig.AddTo(model, "Enemy", 0);
    // The barrel's last box ends at z 0.767, so this sits just at its tip, and as a child of the
    // right hand it follows the rifle through each clip.
    rig.Attach(model, "Muzzle", s.rightArm.end, {-0.07f, 1.165f, 0.77f});

    // Points into the model's mesh vector, so no mesh may be added while clips are still being
    // made: growth could move the elements and leave this dangling.
    const render::Mesh* ground = &model.meshes[0];
    const auto clip = [&](const std::string& name, float length, bool loop, auto pose) {
        model.animations.push_back(rig.MakeClip(
            name, length, 20, loop, [&](float t, Pose& p) { pose(p, t); }, ground));
    };
    clip("Idle", 2.0f, true, [&](Pose& p, float t) {
        const float breath = std::sin(kTau * t / 2.0f);
        p.Turn(s.spine, {1.0f * breath, 0, 0});
        // The offset of 0.4 puts the head's sway out of step with the breathing, yet both still
        // repeat every 2 seconds, so the loop closes.
        p.Turn(s.neck, {0, 12.0f * std::sin(kTau * t / 2.0f + 0.4f), 0});
        Arms(p, s, -1.5f * breath);
    });
    clip("Walk", 1.0f, true,
         [&](Pose& p, float t) { Locomotion(p, s, t, 1.0f, 25.0f, 40.0f, 4.0f, 0.012f); });
    clip("Run", 0.6f, true, [&](Pose& p, float t) { Locomotion(p, s, t, 0.6f, 42.0f, 80.0f, 14.0f, 0.03f); });
    clip("Attack", 0.8f, false, [&](Pose& p, float t) {
        // Raise the rifle to the shoulder (leaning into it keeps it near level), fire, ride the recoil,
        // lower.
        const float aim = Smooth(0.0f, 0.2f, t) * (1.0f - Smooth(0.6f, 0.8f, t));
        // The recoil begins at 0.3, ramps in over 0.02 seconds rather than jumping, then dies
        // away: about 0.7 at t 0.32 and 0.03 at t 0.5. It has all but vanished when the rifle
        // starts down at 0.6.
        const float kick = t < 0.3f ? 0.0f : std::exp(-(t - 0.3f) * 18.0f) * Smooth(0.3f, 0.32f, t);
        p.Turn(s.spine, {16.0f * aim - 6.0f * kick, 0, 0});
        p.Turn(s.chest, {12.0f * aim, 0, 0});
        Arms(p, s, -40.0f * aim - 10.0f * kick);
        // Cancels the 16 degrees of the spine and the 12 of the chest, so the head keeps facing
        // the target while the body leans in.
        p.Turn(s.neck, {-28.0f * aim, 0, 0});
        p.Turn(s.head, {4.0f * kick, 0, 0});
        p.Shift(s.hips, {0, 0, -0.03f * kick});
        p.Turn(s.leftLeg.upper, {-12.0f * aim, 0, 0});
        p.Turn(s.leftLeg.lower, {14.0f * aim, 0, 0});
        p.Turn(s.rightLeg.upper, {8.0f * aim, 0, 0});
    });
    clip("Hit", 0.4f, false, [&](Pose& p, float t) {
        // A half sine that peaks at 0.2 and returns to 0 at 0.4, so the pose starts and ends at
        // rest. The clamp keeps a time past the end from turning the flinch negative.
        const float flinch =
            std::sin(kPi * std::clamp(t / 0.4f, 0.0f, 1.0f)) * (t < 0.08f ? t / 0.08f : 1.0f);
        p.Shift(s.hips, {0, 0, -0.04f * flinch});
        p.Turn(s.spine, {-10.0f * flinch, 0, 4.0f * flinch});
        p.Turn(s.chest, {-6.0f * flinch, 0, 0});
        p.Turn(s.neck, {-14.0f * flinch, 0, 0});
        p.Turn(s.head, {0, 0, 10.0f * flinch});
        Arms(p, s, 8.0f * flinch);
    });
    clip("death", 1.5f, false, [&](Pose& p, float t) {
        // The knees give, then it topples backward onto the ground, the rifle flung up.
        const float buckle = Smooth(0.0f, 0.35f, t);
        // Starts before the knees have finished giving, so the two motions overlap. As it
        // completes, the thighs settle at -15 degrees and the knees at 15, leaving the legs
        // slightly bent.
        const float topple = Smooth(0.2f, 1.0f, t);
        for (const Limb* leg : {&s.leftLeg, &s.rightLeg}) {
            p.Turn(leg->upper, {-35.0f * buckle + 20.0f * topple, 0, 0});
            p.Turn(leg->lower, {45.0f * buckle - 30.0f * topple, 0, 0});
        }
        p.Turn(s.hips, {-85.0f * topple, 0, 0});
        // Turning about the hips alone would leave the body lying at hip height; this brings that
        // joint from 0.93 down to 0.08 and carries it back with the fall.
        p.Shift(s.hips, {0, -0.85f * topple, -0.25f * topple});
        p.Turn(s.spine, {-8.0f * topple, 0, 0});
        Arms(p, s, -50.0f * Smooth(0.3f, 1.1f, t));
        // The neck moves last and settles at 1.4, so the clip's final tenth of a second holds
        // still.
        p.Turn(s.neck, {-20.0f * Smooth(0.7f, 1.3f, t), 15.0f * Smooth(0.8f, 1.4f, t), 0});
    });
    return model;
}

}  // namespace creatures
