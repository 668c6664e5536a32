/*
 * Builds the hero and ally models from one parametric cat. A Build's proportions go into BuildCat,
 * which places the joints first and then wraps tubes and ellipsoids around them, weighted to those
 * joints. Assemble turns the result into a model with a mesh, one material and texture per coat,
 * and the rig; AddClips then samples the motion functions into animations, which needs the mesh
 * already in the model. Motions depend only on the cat and the time, turning joints by degrees and
 * shifting them in proportion to the cat's height.
 */
#include "tools/creatures/Cat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/creatures/CatCoat.h"
#include "tools/creatures/MeshBuilder.h"
#include "tools/creatures/Rig.h"
#include "tools/creatures/Shaping.h"

namespace creatures {

namespace {

constexpr uint32_t kTextureSize = 256;

// A cat's build relative to the hero's.
struct Build {
    float scale = 1.0f;   // everything
    float leg = 1.0f;     // leg length
    float girth = 1.0f;   // body and leg thickness
    float head = 1.0f;    // head size
    float length = 1.0f;  // body length
    float tail = 1.0f;    // tail length
    float limbs = 1.0f;   // leg and paw thickness
};

struct Leg {
    int upper, lower, paw;
};

// The joints a clip moves, found once.
struct Joints {
    int hips, spine, chest, neck, head, jaw;
    std::array<int, 3> tail;
    Leg frontLeft, frontRight, hindLeft, hindRight;
};

// `joints` holds indices into `rig`, and `mesh` is weighted by the same indices, so the three
// belong together. The two measures are already scaled, for motions to size their shifts by.
struct Cat {
    Rig rig;
    Joints joints{};
    MeshBuilder mesh;
    float bodyHeight = 0.0f;  // of the spine above the ground, at rest
    float halfWidth = 0.0f;   // of the chest
};

// Adds parents before children, since AddJoint needs the parent's index. The ankle position
// becomes the `paw` joint, so the foot pivots there and not at the ground.
Leg AddLeg(Rig& rig, const std::string& name, int parent, engine::Vec3 top, engine::Vec3 knee,
           engine::Vec3 ankle) {
    const int upper = rig.AddJoint(name + "UpperLeg", parent, top);
    const int lower = rig.AddJoint(name + "LowerLeg", upper, knee);
    const int paw = rig.AddJoint(name + "Paw", lower, ankle);
    return {upper, lower, paw};
}

Cat BuildCat(const Build& b) {
    Cat cat;
    Rig& rig = cat.rig;
    Joints& j = cat.joints;
    const float s = b.scale;
    // Positions are written in unscaled units and pass through `at` once. A value read back from
    // the rig is already scaled and has to be divided by `s` before it goes through `at` again.
    const auto at = [&](float x, float y, float z) { return engine::Vec3(x, y, z) * s; };
    const float L = b.length;
    const float g = b.girth;
    // Leg length sets the height of everything above it. The hero's 1.0 gives a leg top of 0.76
    // and a spine at 0.82; the ally's 0.75 gives 0.57 and 0.63, halved by its scale to 0.315.
    const float legTop = 0.76f * b.leg;
    const float bodyY = legTop + 0.06f;
    cat.bodyHeight = bodyY * s;
    cat.halfWidth = 0.24f * g * s;

    j.hips = rig.AddJoint("Hips", -1, at(0, bodyY, -0.42f * L));
    j.spine = rig.AddJoint("Spine", j.hips, at(0, bodyY, -0.12f * L));
    j.chest = rig.AddJoint("Chest", j.spine, at(0, bodyY + 0.01f, 0.20f * L));
    j.neck = rig.AddJoint("Neck", j.chest, at(0, bodyY + 0.06f, 0.44f * L));
    // Head size also stretches the offset from the neck, so a larger head stands further clear of
    // the chest: 0.17 up and forward at 1.0, 0.272 at the ally's 1.6.
    const engine::Vec3 headAt = at(0, bodyY + 0.06f + 0.17f * b.head, 0.44f * L + 0.17f * b.head);
    j.head = rig.AddJoint("Head", j.neck, headAt);
    const engine::Vec3 skull = headAt + at(0, 0.02f * b.head, 0.06f * b.head);
    j.jaw = rig.AddJoint("Jaw", j.head, skull + at(0, -0.07f, 0.03f) * b.head);
    // The first tail joint follows body length so that it stays on the rump; only the segments
    // after it scale with `b.tail`. `tailTip` is no joint, just where the mesh ends.
    const engine::Vec3 tail1 = at(0, bodyY + 0.05f, -0.64f * L);
    const engine::Vec3 tail2 = tail1 + at(0, -0.09f, -0.26f) * b.tail;
    const engine::Vec3 tail3 = tail2 + at(0, -0.04f, -0.25f) * b.tail;
    const engine::Vec3 tailTip = tail3 + at(0, 0.12f, -0.21f) * b.tail;
    j.tail[0] = rig.AddJoint("Tail1", j.hips, tail1);
    j.tail[1] = rig.AddJoint("Tail2", j.tail[0], tail2);
    j.tail[2] = rig.AddJoint("Tail3", j.tail[1], tail3);

    const float side = 0.16f * g;
    // Knee and ankle heights are fractions of the leg top, so the bends survive a change of leg
    // length. With 0.76 the fore knee is at 0.426 and the ankle at 0.099.
    const auto frontLeg = [&](const std::string& name, float x) {
        return AddLeg(rig, name, j.chest, at(x, legTop, 0.27f * L), at(x, legTop * 0.56f, 0.21f * L),
                      at(x, legTop * 0.13f, 0.25f * L));
    };
    // The hind leg zigzags, knee forward and ankle back, with its ankle at 0.28 of the leg top
    // against the fore leg's 0.13. That higher ankle is why the leg tube gets an extra section
    // down to the foot.
    const auto hindLeg = [&](const std::string& name, float x) {
        return AddLeg(rig, name, j.hips, at(x, legTop, -0.46f * L), at(x, legTop * 0.62f, -0.30f * L),
                      at(x, legTop * 0.28f, -0.52f * L));
    };
    // The cat's left is +x: glTF assets face +z with their right toward -x.
    j.frontLeft = frontLeg("FrontLeft", side);
    j.frontRight = frontLeg("FrontRight", -side);
    j.hindLeft = hindLeg("HindLeft", side);
    j.hindRight = hindLeg("HindRight", -side);

    MeshBuilder& mesh = cat.mesh;
    const engine::Vec3 up(0, 1, 0);
    const engine::Vec3 forward(0, 0, 1);
    // Takes a centre that is already scaled but a width and height that are not.
    const auto section = [&](engine::Vec3 center, float width, float height, Weights weights) {
        return Section{center, width * s, height * s, std::move(weights)};
    };

    // The torso, rump to neck: deep in the chest, narrow at the waist.
    mesh.AddTube(
        {
            section(at(0, bodyY + 0.02f, -0.70f * L), 0.14f * g, 0.14f * g, Weights::Of(j.hips)),
            section(at(0, bodyY, -0.57f * L), 0.21f * g, 0.23f * g, Weights::Of(j.hips)),
            section(at(0, bodyY - 0.01f, -0.41f * L), 0.22f * g, 0.25f * g, Weights::Of(j.hips)),
            section(at(0, bodyY - 0.01f, -0.26f * L), 0.205f * g, 0.235f * g,
                    Weights::Mix(j.hips, j.spine, 0.5f)),
            section(at(0, bodyY - 0.01f, -0.10f * L), 0.195f * g, 0.225f * g, Weights::Of(j.spine)),
            section(at(0, bodyY, 0.05f * L), 0.215f * g, 0.25f * g, Weights::Mix(j.spine, j.chest, 0.5f)),
            section(at(0, bodyY - 0.01f, 0.20f * L), 0.24f * g, 0.30f * g, Weights::Of(j.chest)),
            section(at(0, bodyY + 0.02f, 0.34f * L), 0.22f * g, 0.28f * g, Weights::Of(j.chest)),
            section(at(0, bodyY + 0.08f, 0.46f * L), 0.15f * g, 0.18f * g,
                    Weights::Mix(j.chest, j.neck, 0.6f)),
            section(headAt + at(0, -0.06f, -0.04f), 0.12f * g, 0.13f * g, Weights::Mix(j.neck, j.head, 0.5f)),
        },
        up, 16, 3, CatLayout::Torso(), true, true, forward);

    // Legs: thick at the top, where they blend into the body, slim at the wrist.
    const auto legTube = [&](const Leg& leg, int body, float x, float topZ, bool hind) {
        // Shadows the torso's `g`: inside this lambda thickness follows `limbs`, while the legs'
        // spacing, `side`, still follows girth.
        const float g = b.limbs;
        const engine::Vec3 knee = rig.Position(leg.lower);
        const engine::Vec3 ankle = rig.Position(leg.paw);
        const float thigh = hind ? 1.2f : 1.0f;
        std::vector<Section> sections{
            section(at(x, bodyY + 0.03f, topZ), 0.10f * g * thigh, 0.14f * g * thigh * thigh,
                    Weights::Mix(body, leg.upper, 0.5f)),
            section(glm::mix(rig.Position(leg.upper), knee, 0.3f), 0.10f * g * thigh,
                    0.13f * g * thigh * thigh, Weights::Of(leg.upper)),
            section(knee, 0.08f * g, 0.085f * g, Weights::Mix(leg.upper, leg.lower, 0.5f)),
            section(glm::mix(knee, ankle, 0.5f), 0.068f * g, 0.07f * g, Weights::Of(leg.lower)),
            section(ankle, 0.062f * g, 0.062f * g, Weights::Mix(leg.lower, leg.paw, 0.5f)),
        };
        // The fore leg ends in a round wrist over the paw; the hind foot slopes on down into it.
        if (hind)
            sections.push_back(section(at(x, 0.065f * g, ankle.z / s + 0.08f), 0.058f * g, 0.058f * g,
                                       Weights::Of(leg.paw)));
        // The tube runs nearly straight down, where `up` would lie along it, so `forward` is given
        // in its place.
        mesh.AddTube(sections, forward, 12, 1, hind ? CatLayout::HindLeg() : CatLayout::FrontLeg());
        // The paw and its toes.
        const float pawZ = ankle.z / s + (hind ? 0.1f : 0.05f);
        // Centre height and vertical radius are both 0.05 * g, so the sole just touches y = 0. The
        // toes keep the same rule with 0.028; change one without the other and the foot floats or
        // sinks.
        mesh.AddEllipsoid(at(x, 0.05f * g, pawZ), at(0.078f, 0.05f, 0.1f) * g, {1, 0, 0, 0}, 10, 6,
                          CatLayout::Paw(), Weights::Of(leg.paw));
        for (int toe = 0; toe < 4; ++toe) {
            const float offset = (static_cast<float>(toe) - 1.5f) * 0.034f * g;
            const float back = toe == 0 || toe == 3 ? 0.012f : 0.0f;
            mesh.AddEllipsoid(at(x + offset, 0.028f * g, pawZ + 0.075f - back), at(0.022f, 0.028f, 0.03f) * g,
                              {1, 0, 0, 0}, 6, 4, CatLayout::Paw(), Weights::Of(leg.paw));
        }
    };
    legTube(j.frontLeft, j.chest, side, 0.27f * L, false);
    legTube(j.frontRight, j.chest, -side, 0.27f * L, false);
    legTube(j.hindLeft, j.hips, side, -0.44f * L, true);
    legTube(j.hindRight, j.hips, -side, -0.44f * L, true);

    // The tail: from inside the rump, drooping, its tip curling up.
    mesh.AddTube(
        {
            section(at(0, bodyY + 0.04f, -0.54f * L), 0.07f * g, 0.07f * g, Weights::Of(j.hips)),
            section(tail1, 0.07f, 0.07f, Weights::Mix(j.hips, j.tail[0], 0.6f)),
            section(glm::mix(tail1, tail2, 0.5f), 0.064f, 0.064f, Weights::Of(j.tail[0])),
            section(tail2, 0.06f, 0.06f, Weights::Mix(j.tail[0], j.tail[1], 0.5f)),
            section(glm::mix(tail2, tail3, 0.5f), 0.058f, 0.058f, Weights::Of(j.tail[1])),
            section(tail3, 0.057f, 0.057f, Weights::Mix(j.tail[1], j.tail[2], 0.5f)),
            section(glm::mix(tail3, tailTip, 0.5f), 0.056f, 0.056f, Weights::Of(j.tail[2])),
            section(tailTip, 0.05f, 0.05f, Weights::Of(j.tail[2])),
        },
        up, 10, 2, CatLayout::Tail(), false, true);

    // The head: skull, cheek ruffs, muzzle, nose, eyes and ears on the head joint, the chin on the jaw.
    const float h = b.head;
    const Weights head = Weights::Of(j.head);
    const auto onHead = [&](float x, float y, float z) { return skull + at(x, y, z) * h; };
    const auto radii = [&](float x, float y, float z) { return at(x, y, z) * h; };
    const engine::Quat none(1, 0, 0, 0);
    mesh.AddEllipsoid(skull, radii(0.15f, 0.135f, 0.165f), none, 16, 10, CatLayout::Head(), head);
    for (float sign : {1.0f, -1.0f}) {
        mesh.AddEllipsoid(onHead(0.085f * sign, -0.04f, 0.05f), radii(0.085f, 0.075f, 0.085f), none, 10, 6,
                          CatLayout::Cheek(), head);
        const engine::Quat eyeTurn = glm::angleAxis(glm::radians(18.0f * sign), up);
        mesh.AddEllipsoid(onHead(0.068f * sign, 0.045f, 0.138f), radii(0.036f, 0.027f, 0.022f), eyeTurn, 8, 6,
                          CatLayout::Eye(), head);
        // The right-hand factor acts first: the ear tips back 10 degrees, then leans 22 degrees
        // outward to its own side.
        const engine::Quat earTurn = glm::angleAxis(glm::radians(-22.0f * sign), forward) *
                                     glm::angleAxis(glm::radians(-10.0f), engine::Vec3(1, 0, 0));
        mesh.AddEllipsoid(onHead(0.095f * sign, 0.12f, -0.02f), radii(0.05f, 0.06f, 0.018f), earTurn, 8, 6,
                          CatLayout::Ear(), head);
    }
    mesh.AddEllipsoid(onHead(0, -0.045f, 0.15f), radii(0.08f, 0.065f, 0.085f), none, 12, 8,
                      CatLayout::Muzzle(), head);
    // The chin alone follows the jaw joint; a positive x turn lowers its front, which is how clips
    // open the mouth.
    mesh.AddEllipsoid(onHead(0, -0.095f, 0.12f), radii(0.055f, 0.035f, 0.065f), none, 8, 6,
                      CatLayout::Muzzle(), Weights::Of(j.jaw));
    // The roof of the mouth, hidden by the chin until the jaw drops.
    mesh.AddEllipsoid(onHead(0, -0.085f, 0.13f), radii(0.05f, 0.026f, 0.07f), none, 8, 5, CatLayout::Nose(),
                      head);
    mesh.AddEllipsoid(onHead(0, 0.0f, 0.225f), radii(0.035f, 0.024f, 0.025f), none, 8, 5, CatLayout::Nose(),
                      head);
    return cat;
}

// One leg's place in its stride at `phase` (0..1): planted for the first `duty` of it, sweeping
// from forward (-1) to back (+1), then lifted (`lift` 0..1) and swung forward again.
struct Stride {
    float sweep;
    float lift;
};

// Only the fraction of the phase counts: -0.25 becomes 0.75. With duty 0.65, phase 0.325 is
// mid-stance (sweep 0, lift 0) and 0.825 is mid-swing (sweep 0, lift 1).
Stride StrideAt(float phase, float duty) {
    phase -= std::floor(phase);
    if (phase < duty) return {-1.0f + 2.0f * phase / duty, 0.0f};
    const float swing = (phase - duty) / (1.0f - duty);
    // The half cosine takes the foot from +1 back to -1, slowing to a stop at both ends, so it
    // joins the stance with no jump in position.
    return {1.0f - 2.0f * (0.5f - 0.5f * std::cos(kPi * swing)), std::sin(kPi * swing)};
}

// Positive x turns swing a hanging limb's end backward.
void PoseFrontLeg(Pose& pose, const Leg& leg, Stride stride, float reach) {
    pose.Turn(leg.upper, {reach * stride.sweep, 0, 0});
    pose.Turn(leg.lower, {55.0f * stride.lift, 0, 0});
    pose.Turn(leg.paw, {45.0f * stride.lift - 10.0f * stride.sweep, 0, 0});
}

void PoseHindLeg(Pose& pose, const Leg& leg, Stride stride, float reach) {
    pose.Turn(leg.upper, {reach * stride.sweep - 20.0f * stride.lift, 0, 0});
    pose.Turn(leg.lower, {45.0f * stride.lift, 0, 0});
    pose.Turn(leg.paw, {-20.0f * stride.lift - 8.0f * stride.sweep, 0, 0});
}

// The legs folded under a lowered body (`amount` 0..1), feet staying about where they were.
void Crouch(Pose& pose, const Joints& j, float amount) {
    // Each leg's three turns cancel, 28 - 50 + 22 here and -30 + 52 - 22 behind, so the paws keep
    // their rest angle to the body whatever the `amount`. The caller lowers the hips itself.
    for (const Leg* leg : {&j.frontLeft, &j.frontRight}) {
        pose.Turn(leg->upper, {28.0f * amount, 0, 0});
        pose.Turn(leg->lower, {-50.0f * amount, 0, 0});
        pose.Turn(leg->paw, {22.0f * amount, 0, 0});
    }
    for (const Leg* leg : {&j.hindLeft, &j.hindRight}) {
        pose.Turn(leg->upper, {-30.0f * amount, 0, 0});
        pose.Turn(leg->lower, {52.0f * amount, 0, 0});
        pose.Turn(leg->paw, {-22.0f * amount, 0, 0});
    }
}

// Each joint trails the one before by 0.7 radians and swings wider: 10 degrees at the base gives
// 13 and 16 further out, so a wave runs down the tail. Callers pass the clip length as `period`,
// so it ends where it began.
void SwayTail(Pose& pose, const Joints& j, float time, float period, float degrees, float lift) {
    for (int k = 0; k < 3; ++k) {
        const float lag = 0.7f * static_cast<float>(k);
        pose.Turn(
            j.tail[static_cast<size_t>(k)],
            {lift, degrees * (1.0f + 0.3f * static_cast<float>(k)) * std::sin(kTau * time / period - lag),
             0});
    }
}

void Idle(Pose& pose, const Cat& cat, float t, float length) {
    const Joints& j = cat.joints;
    const float breath = std::sin(kTau * t / length);
    pose.Shift(j.chest, {0, 0.006f * breath * cat.rig.Position(j.hips).y, 0});
    pose.Turn(j.spine, {-1.2f * breath, 0, 0});
    pose.Turn(j.neck, {1.5f * breath, 5.0f * std::sin(kTau * t / length + 0.5f), 0});
    pose.Turn(j.head, {-1.0f * breath, 0, 0});
    SwayTail(pose, j, t, length, 10.0f, 0.0f);
}

void Walk(Pose& pose, const Cat& cat, float t, float length) {
    const Joints& j = cat.joints;
    const float cycle = t / length;
    // A four-beat walk: left hind, left fore, right hind, right fore, each a quarter apart.
    PoseHindLeg(pose, j.hindLeft, StrideAt(cycle, 0.65f), 22.0f);
    // Subtracting from the cycle delays a leg. With 0.65 of each stride planted, two or three feet
    // are down at a time.
    PoseFrontLeg(pose, j.frontLeft, StrideAt(cycle - 0.25f, 0.65f), 22.0f);
    PoseHindLeg(pose, j.hindRight, StrideAt(cycle - 0.5f, 0.65f), 22.0f);
    PoseFrontLeg(pose, j.frontRight, StrideAt(cycle - 0.75f, 0.65f), 22.0f);
    // Two dips per cycle, one for each half of the stride. `1 + beat` runs from 0 to 2, so the
    // hips only sink from their rest height, by at most 2.4 percent.
    const float beat = std::cos(kTau * cycle * 2.0f);
    pose.Shift(j.hips, {0, -0.012f * cat.bodyHeight * (1.0f + beat), 0});
    pose.Turn(j.hips, {0, 4.0f * std::sin(kTau * cycle), 2.0f * std::sin(kTau * cycle)});
    // The chest inherits the hips' turn and takes back more than that, -6 against 4, so shoulders
    // and rump twist opposite ways.
    pose.Turn(j.chest, {0, -6.0f * std::sin(kTau * cycle), -2.0f * std::sin(kTau * cycle)});
    pose.Turn(j.neck, {2.0f * beat, 4.0f * std::sin(kTau * cycle), 0});
    SwayTail(pose, j, t, length, 8.0f, 0.0f);
}

void Run(Pose& pose, const Cat& cat, float t, float length) {
    const Joints& j = cat.joints;
    const float cycle = t / length;
    // A bounding gallop: the hind pair lands and pushes, the body stretches out, then the fore pair.
    PoseHindLeg(pose, j.hindLeft, StrideAt(cycle, 0.35f), 42.0f);
    // The hind pair is down from 0 to 0.42 of the cycle and the fore pair from 0.5 to 0.92, which
    // leaves two short spells with no foot planted.
    PoseHindLeg(pose, j.hindRight, StrideAt(cycle - 0.07f, 0.35f), 42.0f);
    PoseFrontLeg(pose, j.frontLeft, StrideAt(cycle - 0.5f, 0.35f), 45.0f);
    PoseFrontLeg(pose, j.frontRight, StrideAt(cycle - 0.57f, 0.35f), 45.0f);
    // The spine curls while the legs gather under the body and straightens as they reach apart.
    const float flex = std::sin(kTau * (cycle - 0.1f));
    // Turns add up along the spine: -8 + 10 + 8 brings the chest to 10 times `flex`, and the
    // neck's -12 leaves the head only -2 off its rest angle.
    pose.Turn(j.hips, {-8.0f * flex, 0, 0});
    pose.Turn(j.spine, {10.0f * flex, 0, 0});
    pose.Turn(j.chest, {8.0f * flex, 0, 0});
    pose.Turn(j.neck, {-12.0f * flex, 0, 0});
    pose.Shift(j.hips,
               {0, 0.05f * cat.bodyHeight * std::sin(kTau * (cycle + 0.15f)) - 0.02f * cat.bodyHeight, 0});
    SwayTail(pose, j, t, length, 4.0f, 12.0f * flex);
}

void Jump(Pose& pose, const Cat& cat, float t, float /*length*/) {
    const Joints& j = cat.joints;
    const float crouch = Smooth(0.0f, 0.15f, t);
    const float spring = Smooth(0.15f, 0.3f, t);
    // This product rises to 1 at 0.15 s and is back to 0 at 0.3 s, so the crouch gives way to the
    // leap as `spring` grows. From 0.3 s the pose holds still until the clip ends.
    Crouch(pose, j, crouch * (1.0f - spring));
    pose.Shift(j.hips, {0, cat.bodyHeight * (-0.2f * crouch * (1.0f - spring) + 0.05f * spring), 0});
    pose.Turn(j.hips, {-18.0f * spring + 6.0f * crouch * (1.0f - spring), 0, 0});
    for (const Leg* leg : {&j.frontLeft, &j.frontRight}) {
        pose.Turn(leg->upper, {-55.0f * spring, 0, 0});
        pose.Turn(leg->lower, {50.0f * spring, 0, 0});
        pose.Turn(leg->paw, {30.0f * spring, 0, 0});
    }
    for (const Leg* leg : {&j.hindLeft, &j.hindRight}) {
        pose.Turn(leg->upper, {45.0f * spring, 0, 0});
        pose.Turn(leg->lower, {15.0f * spring, 0, 0});
        pose.Turn(leg->paw, {45.0f * spring, 0, 0});
    }
    pose.Turn(j.neck, {-10.0f * spring, 0, 0});
    pose.Turn(j.jaw, {16.0f * spring, 0, 0});
    for (int k = 0; k < 3; ++k)
        pose.Turn(j.tail[static_cast<size_t>(k)], {10.0f * spring, 0, 0});
}

void Fall(Pose& pose, const Cat& cat, float t, float length) {
    const Joints& j = cat.joints;
    const float flutter = std::sin(kTau * t / length);
    // Legs reaching out and apart, bracing for the ground.
    pose.Turn(j.frontLeft.upper, {-40.0f + 4.0f * flutter, 0, 18.0f});
    pose.Turn(j.frontRight.upper, {-40.0f - 4.0f * flutter, 0, -18.0f});
    pose.Turn(j.hindLeft.upper, {30.0f - 4.0f * flutter, 0, 15.0f});
    pose.Turn(j.hindRight.upper, {30.0f + 4.0f * flutter, 0, -15.0f});
    for (const Leg* leg : {&j.frontLeft, &j.frontRight, &j.hindLeft, &j.hindRight})
        pose.Turn(leg->paw, {-15.0f, 0, 0});
    pose.Turn(j.hips, {-6.0f, 0, 0});
    pose.Turn(j.neck, {-8.0f, 0, 0});
    SwayTail(pose, j, t, length, 6.0f, 18.0f);
}

void Land(Pose& pose, const Cat& cat, float t, float /*length*/) {
    const Joints& j = cat.joints;
    // Peaks at 0.1 s and returns to 0 at 0.3 s, the clip's length, so the landing starts and ends
    // at rest.
    const float absorb = t < 0.1f ? Smooth(0.0f, 0.1f, t) : 1.0f - Smooth(0.1f, 0.3f, t);
    Crouch(pose, j, 0.8f * absorb);
    pose.Shift(j.hips, {0, -0.16f * cat.bodyHeight * absorb, 0});
    pose.Turn(j.neck, {12.0f * absorb, 0, 0});
    pose.Turn(j.tail[0], {-15.0f * absorb, 0, 0});
}

void Death(Pose& pose, const Cat& cat, float t, float /*length*/) {
    const Joints& j = cat.joints;
    // The legs give way, then the body rolls onto its right side and lies still.
    const float buckle = Smooth(0.0f, 0.4f, t);
    // The roll begins before the buckle is finished and the crouch fades with it, so the legs
    // unfold while the body tips.
    const float roll = Smooth(0.25f, 1.0f, t);
    Crouch(pose, j, buckle * (1.0f - roll) * 0.8f);
    // The spine's height once on its side: half the chest's width plus 5 percent. For the hero
    // 0.259 becomes 0.272, and the hips come down from 0.82 by 0.548.
    const float lying = cat.halfWidth * 1.05f;
    pose.Turn(j.hips, {0, 0, 90.0f * roll});
    pose.Shift(j.hips, {-0.15f * cat.bodyHeight * roll,
                        -(cat.bodyHeight - lying) * Smooth(0.25f, 1.0f, t) -
                            0.1f * cat.bodyHeight * buckle * (1.0f - roll),
                        0});
    for (const Leg* leg : {&j.frontLeft, &j.frontRight, &j.hindLeft, &j.hindRight}) {
        pose.Turn(leg->upper, {(leg == &j.frontLeft || leg == &j.frontRight ? -15.0f : 15.0f) * roll, 0, 0});
        pose.Turn(leg->lower, {20.0f * roll, 0, 0});
    }
    pose.Turn(j.neck, {0, 0, 25.0f * Smooth(0.6f, 1.3f, t)});
    pose.Turn(j.head, {0, 0, 10.0f * Smooth(0.7f, 1.4f, t)});
    pose.Turn(j.jaw, {14.0f * Smooth(0.5f, 1.2f, t), 0, 0});
    for (int k = 0; k < 3; ++k)
        pose.Turn(j.tail[static_cast<size_t>(k)], {0, 10.0f * roll, 12.0f * roll});
}

void Parachute(Pose& pose, const Cat& cat, float t, float length) {
    const Joints& j = cat.joints;
    const float sway = std::sin(kTau * t / length);
    // 0.8 radians behind `sway`, about a quarter of a second in the 2 s clip.
    const float lag = std::sin(kTau * t / length - 0.8f);
    // Hanging in the harness, nose up, the legs limp, a little apart, swinging a beat behind the body.
    pose.Turn(j.hips, {-22.0f, 0, 4.0f * sway});
    pose.Turn(j.neck, {8.0f, 0, -2.0f * sway});
    pose.Turn(j.head, {6.0f, 0, 0});
    for (float sign : {1.0f, -1.0f}) {
        const Leg& front = sign > 0.0f ? j.frontLeft : j.frontRight;
        const Leg& hind = sign > 0.0f ? j.hindLeft : j.hindRight;
        pose.Turn(front.upper, {-2.0f + 6.0f * lag, 0, 8.0f * sign - 4.0f * lag});
        pose.Turn(front.lower, {28.0f, 0, 0});
        pose.Turn(front.paw, {45.0f, 0, 0});
        pose.Turn(hind.upper, {34.0f - 6.0f * lag, 0, 10.0f * sign - 4.0f * lag});
        pose.Turn(hind.lower, {-10.0f, 0, 0});
        pose.Turn(hind.paw, {50.0f, 0, 0});
    }
    pose.Turn(j.tail[0], {-30.0f, 8.0f * lag, 0});
    pose.Turn(j.tail[1], {-20.0f, 10.0f * lag, 0});
    pose.Turn(j.tail[2], {-10.0f, 12.0f * lag, 0});
}

void Hit(Pose& pose, const Cat& cat, float t, float length) {
    const Joints& j = cat.joints;
    // Rises from 0 to 1 and back over the clip, so the flinch begins and ends at rest; the clamp
    // holds it there for times outside the clip.
    const float flinch = std::sin(kPi * std::clamp(t / length, 0.0f, 1.0f));
    pose.Shift(j.hips, {0, -0.05f * cat.bodyHeight * flinch, -0.06f * cat.bodyHeight * flinch});
    pose.Turn(j.spine, {-6.0f * flinch, 0, 0});
    pose.Turn(j.chest, {-8.0f * flinch, 0, 0});
    pose.Turn(j.neck, {-18.0f * flinch, 0, 0});
    pose.Turn(j.head, {-10.0f * flinch, 0, 8.0f * flinch});
    pose.Turn(j.jaw, {20.0f * flinch, 0, 0});
    for (int k = 0; k < 3; ++k)
        pose.Turn(j.tail[static_cast<size_t>(k)], {-12.0f * flinch, 0, 0});
}

// A clip of a cat: its pose at a time, given the clip's length.
struct CatClip {
    std::string name;
    float length;
    bool loop;
    // Jump, Land and Death ignore the length and run on fixed seconds, so their clips must last at
    // least 0.3, 0.3 and 1.4 s to play out.
    void (*motion)(Pose&, const Cat&, float time, float length);
    bool grounded = true;  // kept from sinking below the ground
};

// Needs `meshes[0]` in place when a grounded clip is added. The callback refers to the caller's
// cat and clips, so it is only good while they live.
void AddClips(assets::Model& model, const Cat& cat, const std::vector<CatClip>& clips) {
    for (const CatClip& clip : clips)
        model.animations.push_back(cat.rig.MakeClip(
            clip.name, clip.length, 20, clip.loop,
            [&](float t, Pose& pose) { clip.motion(pose, cat, t, clip.length); },
            clip.grounded ? &model.meshes[0] : nullptr));
}

assets::Model Assemble(Cat& cat, const std::string& root, const std::vector<CatCoat>& coats) {
    assets::Model model;
    // The mesh wears material 0, so the first coat in `coats` is what shows, and an empty list
    // would leave it without one.
    model.meshes.push_back(cat.mesh.Build("Body", 1, true));
    model.meshMaterials.push_back({0});
    for (const CatCoat& coat : coats) {
        // Read before the push below, the texture count is the index this coat's texture will get;
        // swapping the two steps would point one too far.
        model.materials.push_back(
            {coat.name, engine::Vec4(1.0f), static_cast<int>(model.textures.size()), -1});
        model.textures.push_back(coat.Paint(kTextureSize));
    }
    cat.rig.AddTo(model, root, 0);
    return model;
}

}  // namespace

assets::Model MakeHero() {
    // Positional, in Build's order: scale, leg, girth, head, length, tail, limbs.
    Cat cat = BuildCat({1.0f, 1.0f, 1.08f, 1.15f, 1.0f, 0.88f, 1.08f});
    assets::Model model =
        Assemble(cat, "Hero",
                 {CatCoat::TigerOrange(), CatCoat::TigerWhite(), CatCoat::Panther(), CatCoat::SnowLeopard()});
    const int paw = cat.joints.frontRight.paw;
    // The socket starts from the paw's rest position. Its offset is not scaled by the build, which
    // fits while the hero's scale is 1.
    cat.rig.Attach(model, "GunSocket", paw, cat.rig.Position(paw) + engine::Vec3(0.0f, -0.03f, 0.1f));
    // Under the canopy the legs hang free, so that clip alone may reach below the ground.
    AddClips(model, cat,
             {{"Idle", 2.0f, true, Idle},
              {"Walk", 1.0f, true, Walk},
              {"Run", 0.7f, true, Run},
              {"Jump", 0.4f, false, Jump},
              {"Fall", 0.8f, true, Fall},
              {"Land", 0.3f, false, Land},
              {"Death", 1.5f, false, Death},
              {"Parachute", 2.0f, true, Parachute, false}});
    return model;
}

assets::Model MakeAlly() {
    // Half the scale but 1.6 times the head: 0.8 against the hero's 1.15, so the head is about 70
    // percent of the hero's on a body 40 percent as long.
    Cat cat = BuildCat({0.5f, 0.75f, 1.25f, 1.6f, 0.8f, 0.8f, 1.1f});
    CatCoat coat = CatCoat::TigerOrange();
    // Changes a copy, so the hero's orange coat is untouched; the lower density gives 7.2 torso
    // stripes in place of 9.
    coat.name = "AllyFur";
    coat.density = 0.8f;
    assets::Model model = Assemble(cat, "Ally", {coat});
    AddClips(model, cat,
             {{"Idle", 2.0f, true, Idle},
              {"Walk", 1.0f, true, Walk},
              {"Run", 0.6f, true, Run},
              {"Hit", 0.4f, false, Hit},
              {"Death", 1.5f, false, Death}});
    return model;
}

}  // namespace creatures
