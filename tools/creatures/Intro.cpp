#include "tools/creatures/Intro.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/creatures/MeshBuilder.h"
#include "tools/creatures/Shaping.h"

namespace creatures {

namespace {

struct Paint {
    std::string name;
    engine::Vec4 color;
};

// Adds `mesh` under `parent` as a node of its own, wearing one plain material per slot.
int AddMeshNode(assets::Model& model, const std::string& name, int parent, engine::Vec3 at,
                const MeshBuilder& mesh, const std::vector<Paint>& paints) {
    const int first = static_cast<int>(model.materials.size());
    std::vector<int> slots;
    for (size_t p = 0; p < paints.size(); ++p) {
        model.materials.push_back({paints[p].name, paints[p].color, -1, -1});
        slots.push_back(first + static_cast<int>(p));
    }
    model.meshes.push_back(mesh.Build(name, static_cast<int>(paints.size()), false));
    model.meshMaterials.push_back(slots);
    const int node = static_cast<int>(model.nodes.size());
    assets::ModelNode entry{name, parent, {}, {}, static_cast<int>(model.meshes.size()) - 1, -1};
    entry.pose.translation = at;
    model.nodes.push_back(entry);
    if (parent >= 0) model.nodes[static_cast<size_t>(parent)].children.push_back(node);
    return node;
}

int AddRoot(assets::Model& model, const std::string& name) {
    model.nodes.push_back({name, -1, {}, {}, -1, -1});
    return static_cast<int>(model.nodes.size()) - 1;
}

// A thin round rod from `a` to `b`.
void Rod(MeshBuilder& mesh, engine::Vec3 a, engine::Vec3 b, float radius) {
    const engine::Vec3 along = glm::normalize(b - a);
    const engine::Vec3 hint = std::abs(along.y) > 0.9f ? engine::Vec3(0, 0, 1) : engine::Vec3(0, 1, 0);
    mesh.AddTube({{a, radius, radius, {}}, {b, radius, radius, {}}}, hint, 4, 1, {}, false, false);
}

// A wheel: a short closed drum about the x axis.
void Wheel(MeshBuilder& mesh, engine::Vec3 center, float radius, float width) {
    mesh.AddTube({{center - engine::Vec3(width * 0.5f, 0, 0), radius, radius, {}},
                  {center + engine::Vec3(width * 0.5f, 0, 0), radius, radius, {}}},
                 engine::Vec3(0, 1, 0), 12, 1, {});
}

engine::Quat Turn(float degrees, engine::Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

}  // namespace

assets::Model MakeParachute() {
    enum { Red, Yellow, Cord, Harness };
    MeshBuilder mesh;
    constexpr int kGores = 12;
    constexpr float kRadius = 3.0f;  // of the dome's sphere
    constexpr float kApex = 4.6f;    // height of the top above the harness
    const float skirt = glm::radians(62.0f);
    // A point of the dome, `inset` inside its cloth.
    const auto dome = [&](float polar, float around, float bulge, float inset = 0.0f) {
        const float r = (kRadius - inset) * std::sin(polar) * bulge;
        return engine::Vec3(r * std::cos(around), kApex - inset - kRadius * (1.0f - std::cos(polar)),
                            r * std::sin(around));
    };
    std::vector<engine::Vec3> hems;
    for (int g = 0; g < kGores; ++g) {
        const auto gore = [&](float inset) {
            MeshBuilder::Grid grid;
            constexpr int kRows = 8, kColumns = 4;
            for (int r = 0; r <= kRows; ++r) {
                std::vector<engine::Vec3> row;
                std::vector<engine::Vec2> uvs;
                const float polar = skirt * static_cast<float>(r) / kRows;
                for (int c = 0; c <= kColumns; ++c) {
                    const float across = static_cast<float>(c) / kColumns;
                    const float around = 2.0f * kPi * (static_cast<float>(g) + across) / kGores;
                    // Each panel billows out between its seams.
                    row.push_back(dome(polar, around, 1.0f + 0.05f * std::sin(kPi * across), inset));
                    uvs.emplace_back(across, static_cast<float>(r) / kRows);
                }
                grid.points.push_back(row);
                grid.uvs.push_back(uvs);
            }
            return grid;
        };
        mesh.SetSlot(g % 2 == 0 ? Red : Yellow);
        mesh.AddGrid(gore(0.0f));
        // Its underside, seen from the hero hanging below.
        mesh.SetInside(true);
        mesh.AddGrid(gore(0.02f));
        mesh.SetInside(false);
        hems.push_back(dome(skirt, 2.0f * kPi * static_cast<float>(g) / kGores, 1.0f));
    }
    // Cords from every seam's hem to the two risers, the risers down to the harness.
    mesh.SetSlot(Cord);
    const engine::Vec3 leftRiser(0.18f, 0.7f, 0.0f), rightRiser(-0.18f, 0.7f, 0.0f);
    for (const engine::Vec3& hem : hems)
        Rod(mesh, hem, hem.x >= 0.0f ? leftRiser : rightRiser, 0.012f);
    mesh.SetSlot(Harness);
    for (const engine::Vec3& riser : {leftRiser, rightRiser})
        Rod(mesh, riser, {riser.x * 0.6f, 0.05f, 0.0f}, 0.025f);
    mesh.AddBox({0.0f, 0.02f, 0.0f}, {0.16f, 0.04f, 0.08f}, {1, 0, 0, 0}, {}, {});

    assets::Model model;
    const int root = AddRoot(model, "Parachute");
    AddMeshNode(model, "Canopy", root, engine::Vec3(0.0f), mesh,
                {{"CanopyRed", {0.85f, 0.12f, 0.1f, 1.0f}},
                 {"CanopyYellow", {0.98f, 0.78f, 0.15f, 1.0f}},
                 {"Cord", {0.9f, 0.9f, 0.85f, 1.0f}},
                 {"Harness", {0.15f, 0.15f, 0.18f, 1.0f}}});
    return model;
}

assets::Model MakePlane() {
    enum { Body, Trim, Window, Dark, Interior };
    MeshBuilder hull;
    const engine::Vec3 forward(0, 0, 1), up(0, 1, 0);
    const engine::Quat none(1, 0, 0, 0);
    // The fuselage: nose at +z, tail raised, a square-ish cabin. The door opens its left side (+x)
    // behind the wing, floor to head height.
    const std::vector<Section> fuselage{
        {{0, 2.25f, -6.0f}, 0.12f, 0.2f, {}}, {{0, 2.05f, -4.6f}, 0.42f, 0.48f, {}},
        {{0, 1.75f, -2.6f}, 0.86f, 0.9f, {}}, {{0, 1.65f, -1.2f}, 0.92f, 0.96f, {}},
        {{0, 1.6f, 0.6f}, 0.92f, 0.96f, {}},  {{0, 1.6f, 2.6f}, 0.86f, 0.9f, {}},
        {{0, 1.56f, 3.8f}, 0.66f, 0.7f, {}},  {{0, 1.52f, 4.6f}, 0.42f, 0.42f, {}},
    };
    const auto door = [](engine::Vec3 p) {
        return p.x > 0.45f && p.z > -1.9f && p.z < -0.4f && p.y > 0.85f && p.y < 2.3f;
    };
    hull.SetSlot(Body);
    hull.SetOpening(door);
    hull.AddTube(fuselage, up, 16, 4, {}, true, false, forward);
    std::vector<Section> lining = fuselage;
    for (Section& section : lining) {
        section.width -= 0.04f;
        section.height -= 0.04f;
    }
    hull.SetSlot(Interior);
    hull.SetInside(true);
    hull.AddTube(lining, up, 16, 4, {}, true, false, forward);
    hull.SetInside(false);
    hull.SetOpening({});
    // The engine cowling in the trim colour, and the cabin floor seen through the door.
    hull.SetSlot(Trim);
    hull.AddTube({{{0, 1.52f, 4.3f}, 0.47f, 0.47f, {}}, {{0, 1.5f, 4.95f}, 0.36f, 0.36f, {}}}, up, 16, 1, {},
                 false, true);
    hull.SetSlot(Interior);
    hull.AddBox({0, 0.88f, -1.0f}, {0.8f, 0.03f, 2.2f}, none, {}, {});
    // Windows: the windscreen, the cockpit's sides, a row along the cabin (the right side only
    // past the door).
    hull.SetSlot(Window);
    hull.AddBox({0, 2.12f, 3.45f}, {0.58f, 0.2f, 0.03f}, Turn(-50.0f, engine::Vec3(1, 0, 0)), {}, {});
    for (float side : {1.0f, -1.0f}) {
        hull.AddBox({0.84f * side, 1.95f, 2.9f}, {0.05f, 0.2f, 0.4f}, none, {}, {});
        for (float z : {1.6f, 0.6f, -2.4f})
            hull.AddBox({0.91f * side, 1.95f, z}, {0.04f, 0.17f, 0.2f}, none, {}, {});
    }
    hull.AddBox({-0.93f, 1.95f, -1.2f}, {0.03f, 0.17f, 0.2f}, none, {}, {});
    // The high wing on struts, the tailplane and fin with their tips in the trim colour.
    hull.SetSlot(Body);
    hull.AddBox({0, 2.62f, 0.9f}, {7.0f, 0.09f, 0.85f}, none, {}, {});
    hull.AddBox({0, 2.25f, -5.45f}, {2.1f, 0.05f, 0.45f}, none, {}, {});
    hull.AddBox({0, 2.95f, -5.5f}, {0.05f, 0.75f, 0.5f}, Turn(-18.0f, engine::Vec3(1, 0, 0)), {}, {});
    hull.SetSlot(Trim);
    for (float side : {1.0f, -1.0f})
        hull.AddBox({7.2f * side, 2.62f, 0.9f}, {0.25f, 0.1f, 0.86f}, none, {}, {});
    hull.AddBox({0, 3.62f, -5.72f}, {0.06f, 0.12f, 0.42f}, Turn(-18.0f, engine::Vec3(1, 0, 0)), {}, {});
    hull.SetSlot(Dark);
    for (float side : {1.0f, -1.0f}) {
        Rod(hull, {0.8f * side, 1.0f, 0.9f}, {3.2f * side, 2.55f, 0.9f}, 0.04f);
        Rod(hull, {0.7f * side, 0.95f, 0.5f}, {1.25f * side, 0.4f, 0.5f}, 0.05f);
        Wheel(hull, {1.3f * side, 0.35f, 0.5f}, 0.35f, 0.2f);
    }
    Rod(hull, {0, 1.1f, 4.0f}, {0, 0.3f, 4.0f}, 0.05f);
    Wheel(hull, {0, 0.28f, 4.0f}, 0.28f, 0.16f);

    // The propeller in its own node, so it can spin about the nose's axis: a spinner and three blades.
    MeshBuilder propeller;
    propeller.SetSlot(0);
    propeller.AddEllipsoid({0, 0, 0.1f}, {0.2f, 0.2f, 0.3f}, none, 12, 6, {}, {});
    propeller.SetSlot(1);
    for (int blade = 0; blade < 3; ++blade) {
        const engine::Quat spoke = Turn(120.0f * static_cast<float>(blade), forward);
        propeller.AddBox(spoke * engine::Vec3(0, 0.7f, 0), {0.07f, 0.55f, 0.02f}, spoke * Turn(20.0f, up), {},
                         {});
    }

    assets::Model model;
    const int root = AddRoot(model, "Plane");
    AddMeshNode(model, "Airframe", root, engine::Vec3(0.0f), hull,
                {{"PlaneBody", {0.93f, 0.93f, 0.9f, 1.0f}},
                 {"PlaneTrim", {0.9f, 0.35f, 0.08f, 1.0f}},
                 {"PlaneWindow", {0.15f, 0.22f, 0.32f, 1.0f}},
                 {"PlaneDark", {0.12f, 0.12f, 0.13f, 1.0f}},
                 {"PlaneInterior", {0.45f, 0.43f, 0.4f, 1.0f}}});
    const int spinner = AddMeshNode(
        model, "Propeller", root, {0, 1.5f, 5.0f}, propeller,
        {{"PropellerHub", {0.9f, 0.35f, 0.08f, 1.0f}}, {"PropellerBlade", {0.12f, 0.12f, 0.13f, 1.0f}}});
    // One turn in a fifth of a second, keyed every third of a turn so it never takes the short way back.
    assets::AnimationChannel spin{
        spinner, assets::AnimationPath::Rotation, assets::Interpolation::Linear, {}, {}, 0.0f, {}};
    for (int k = 0; k <= 3; ++k) {
        const engine::Quat q = Turn(-120.0f * static_cast<float>(k), forward);
        spin.times.push_back(0.2f * static_cast<float>(k) / 3.0f);
        spin.values.emplace_back(q.x, q.y, q.z, q.w);
    }
    model.animations.push_back({"Fly", 0.2f, {spin}});
    return model;
}

}  // namespace creatures
