// The committed world models (content/models/{map,props,fx}) hold what the levels are built on:
// every file decodes with the node and mesh names scenes reach for, at the size it is placed at;
// each area's ground is a closed collision mesh with a walkable middle and a rim that keeps the
// player in; the door swings about its hinge; the guns' muzzles sit at the barrel's tip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "platform/assets/ModelDecoder.h"
#include "support/Files.h"

namespace {

using engine::Mat4;
using engine::Vec3;

// Reads and decodes one model from the content directory. A decode error is recorded as a
// non-fatal failure and an empty model comes back, because a fatal ASSERT cannot be used in a
// function that returns a value. Callers therefore have to check what they got before they index
// into it.
assets::Model Load(const std::string& path) {
    const std::string bytes =
        testing_support::ReadFile(std::filesystem::path(POUNCE_CONTENT_DIR) / "models" / path);
    auto decoded = assets::DecodeModel(bytes, {});
    if (auto* error = std::get_if<std::string>(&decoded)) {
        ADD_FAILURE() << path << ": " << *error;
        return {};
    }
    return std::get<assets::Model>(std::move(decoded));
}

// Returns the index of the first node with this name, or -1. An index rather than a pointer,
// because WorldOf and the parent links work with indices.
int FindNode(const assets::Model& model, const std::string& name) {
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        if (model.nodes[n].name == name) return static_cast<int>(n);
    }
    return -1;
}

// The pointer leads into `model.meshes`, so the model has to outlive it and stay unchanged. Null
// when no mesh has the name.
const render::Mesh* FindMesh(const assets::Model& model, const std::string& name) {
    for (const auto& mesh : model.meshes) {
        if (mesh.name == name) return &mesh;
    }
    return nullptr;
}

// Climbs from the node to its root and multiplies each ancestor's transform on the left: for the
// door's leaf the result is Door * Leaf. Swapping the factors would apply the parent's pose in the
// child's space. A node of -1 gives the identity.
Mat4 WorldOf(const assets::Model& model, int node) {
    Mat4 place(1.0f);
    for (int n = node; n >= 0; n = model.nodes[static_cast<size_t>(n)].parent) {
        const auto& pose = model.nodes[static_cast<size_t>(n)].pose;
        place = engine::ComposeTrs(pose.translation, pose.rotation, pose.scale) * place;
    }
    return place;
}

// The model's extent at rest, every mesh where its node puts it; only what lies below `below`.
std::pair<Vec3, Vec3> Extent(const assets::Model& model, float below = 1e9f) {
    // The box starts inside out, so the first vertex sets both corners. If no vertex is taken,
    // high - low comes out hugely negative and fails the smallest-size check.
    Vec3 low(1e9f), high(-1e9f);
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        // Nodes that only group or mark a place have a negative mesh index and add nothing to the
        // extent.
        if (model.nodes[n].mesh < 0) continue;
        const Mat4 place = WorldOf(model, static_cast<int>(n));
        for (const Vec3& p : model.meshes[static_cast<size_t>(model.nodes[n].mesh)].positions) {
            const Vec3 q(place * engine::Vec4(p, 1.0f));
            // The height is tested after the transform and per vertex: a triangle that reaches
            // across `below` counts with its lower corners only, it is not cut.
            if (q.y > below) continue;
            low = glm::min(low, q);
            high = glm::max(high, q);
        }
    }
    return {low, high};
}

// One row of the table: the names a model has to contain and the range its size has to fall in.
// Nodes and meshes are listed apart because their names can differ, as with the door, whose Frame
// mesh has no node of that name in the list.
struct Expected {
    std::string path;
    // A name without a slash has to be a root. Only one level is understood: "Car/Body" asks for a
    // node Body whose direct parent is Car.
    std::vector<std::string> nodes;  // "Parent/Child" where the parent matters
    std::vector<std::string> meshes;
    // These bound the size on each axis, not the position, and both limits are inclusive.
    Vec3 smallest;  // of the extent, metres
    Vec3 largest;
    // When false, as for the maps and effects, the position relative to the origin is not checked.
    bool onOrigin;  // stands on y = 0 with its origin in the middle of its base
};

// Built on first use and shared by the size test and the ground test. The ground test picks its
// rows by the "map/" prefix, so a new row with that prefix also has to meet the rules for closed
// ground, a walkable middle and a rim.
const std::vector<Expected>& Models() {
    static const std::vector<Expected> models = {
        {"map/area0_forest.glb", {"Terrain"}, {"Terrain"}, {150, 10, 150}, {170, 60, 170}, false},
        {"map/area1_village.glb", {"Terrain"}, {"Terrain"}, {150, 10, 150}, {170, 60, 170}, false},
        {"map/area2_desert.glb", {"Terrain"}, {"Terrain"}, {150, 10, 150}, {170, 60, 170}, false},
        {"map/area3_snow.glb", {"Terrain"}, {"Terrain"}, {150, 10, 150}, {170, 60, 170}, false},
        {"map/area4_docks.glb",
         {"Terrain", "Water"},
         {"Terrain", "Water"},
         {150, 10, 150},
         {170, 60, 170},
         false},
        {"map/area5_canyon.glb", {"Terrain"}, {"Terrain"}, {150, 10, 150}, {170, 60, 170}, false},
        {"map/area6_swamp.glb",
         {"Terrain", "Water"},
         {"Terrain", "Water"},
         {150, 10, 150},
         {170, 60, 170},
         false},
        {"map/area7_yard.glb", {"Terrain"}, {"Terrain"}, {150, 10, 150}, {170, 60, 170}, false},
        {"props/tree_broadleaf.glb", {"TreeBroadleaf"}, {"TreeBroadleaf"}, {3, 5, 3}, {7, 9, 7}, true},
        {"props/tree_pine.glb", {"TreePine"}, {"TreePine"}, {3, 6, 3}, {6, 10, 6}, true},
        {"props/tree_pine_snow.glb", {"TreePineSnow"}, {"TreePineSnow"}, {3, 6, 3}, {6, 10, 6}, true},
        {"props/tree_palm.glb", {"TreePalm"}, {"TreePalm"}, {4, 6, 4}, {8, 9, 8}, true},
        {"props/tree_dead.glb", {"TreeDead"}, {"TreeDead"}, {1, 4, 1}, {4, 7, 4}, true},
        {"props/rock_boulder.glb", {"RockBoulder"}, {"RockBoulder"}, {1.5f, 1, 1.5f}, {3, 2.5f, 3}, true},
        {"props/rock_slab.glb", {"RockSlab"}, {"RockSlab"}, {2.5f, 0.5f, 2}, {5, 1.5f, 4}, true},
        {"props/rock_spire.glb", {"RockSpire"}, {"RockSpire"}, {0.8f, 3, 0.8f}, {2, 5, 2}, true},
        {"props/bush.glb", {"Bush"}, {"Bush"}, {1, 0.8f, 1}, {2.5f, 2, 2.5f}, true},
        {"props/grass_tuft.glb", {"GrassTuft"}, {"GrassTuft"}, {0.2f, 0.3f, 0.2f}, {1, 1, 1}, true},
        {"props/fence.glb", {"Fence"}, {"Fence"}, {2.5f, 0.8f, 0.05f}, {3.5f, 1.5f, 0.3f}, true},
        {"props/wall_stone.glb", {"WallStone"}, {"WallStone"}, {3.5f, 1, 0.4f}, {4.5f, 2, 1}, true},
        {"props/wall_concrete.glb", {"WallConcrete"}, {"WallConcrete"}, {3.5f, 2, 0.3f}, {4.5f, 3, 1}, true},
        {"props/house_cottage.glb", {"HouseCottage"}, {"HouseCottage"}, {5, 3.5f, 4}, {8, 6, 7}, true},
        {"props/house_large.glb", {"HouseLarge"}, {"HouseLarge"}, {8, 5, 6}, {11, 9, 9}, true},
        {"props/house_hut.glb", {"HouseHut"}, {"HouseHut"}, {3.5f, 2.5f, 3.5f}, {6, 4.5f, 6}, true},
        {"props/warehouse.glb", {"Warehouse"}, {"Warehouse"}, {15, 6, 10}, {25, 12, 20}, true},
        {"props/watchtower.glb", {"Watchtower"}, {"Watchtower"}, {3, 7, 3}, {6, 12, 6}, true},
        {"props/door.glb", {"Door", "Door/Leaf"}, {"Frame", "Leaf"}, {1, 2, 0.1f}, {1.4f, 2.4f, 0.4f}, true},
        {"props/crate_wood.glb", {"CrateWood"}, {"CrateWood"}, {0.8f, 0.8f, 0.8f}, {1.6f, 1.6f, 1.6f}, true},
        {"props/crate_metal.glb", {"CrateMetal"}, {"CrateMetal"}, {0.8f, 0.6f, 0.6f}, {2, 1.5f, 1.5f}, true},
        {"props/barrel_red.glb", {"BarrelRed"}, {"BarrelRed"}, {0.4f, 0.7f, 0.4f}, {1, 1.3f, 1}, true},
        {"props/barrel_blue.glb", {"BarrelBlue"}, {"BarrelBlue"}, {0.4f, 0.7f, 0.4f}, {1, 1.3f, 1}, true},
        {"props/container_red.glb",
         {"ContainerRed"},
         {"ContainerRed"},
         {2.3f, 2.4f, 5.9f},
         {2.6f, 2.8f, 6.3f},
         true},
        {"props/container_blue.glb",
         {"ContainerBlue"},
         {"ContainerBlue"},
         {2.3f, 2.4f, 5.9f},
         {2.6f, 2.8f, 6.3f},
         true},
        {"props/land_cube.glb", {"LandCube"}, {"LandCube"}, {2, 0.3f, 2}, {6, 1.5f, 6}, true},
        {"props/health_pack.glb", {"HealthPack"}, {"HealthPack"}, {0.3f, 0.2f, 0.2f}, {1, 1, 1}, true},
        {"props/ammo_box.glb", {"AmmoBox"}, {"AmmoBox"}, {0.3f, 0.2f, 0.2f}, {1, 1, 1}, true},
        {"props/coin.glb", {"Coin"}, {"Coin"}, {0.3f, 0.3f, 0.03f}, {1, 1, 0.3f}, true},
        {"props/car_saloon.glb",
         {"Car", "Car/Body", "Car/Wheels"},
         {"Body", "Wheels"},
         {1.6f, 1.2f, 3.5f},
         {2.3f, 2, 5},
         true},
        {"props/car_pickup.glb",
         {"Car", "Car/FrontPart", "Car/RearPart", "Car/Wheels"},
         {"FrontPart", "RearPart", "Wheels"},
         {1.6f, 1.2f, 4},
         {2.4f, 2.2f, 6},
         true},
        {"fx/bullet.glb", {"Bullet"}, {"Bullet"}, {0.02f, 0.02f, 0.1f}, {0.2f, 0.2f, 0.5f}, false},
        {"fx/muzzle_flash.glb",
         {"MuzzleFlash"},
         {"MuzzleFlash"},
         {0.1f, 0.1f, 0.2f},
         {0.6f, 0.6f, 0.8f},
         false},
        {"fx/impact_puff.glb", {"ImpactPuff"}, {"ImpactPuff"}, {0.2f, 0.2f, 0.2f}, {1, 1, 1}, false},
        {"fx/pistol.glb",
         {"Pistol", "Pistol/Muzzle"},
         {"Pistol"},
         {0.04f, 0.15f, 0.25f},
         {0.2f, 0.5f, 0.6f},
         false},
        {"fx/rifle.glb",
         {"Rifle", "Rifle/Muzzle"},
         {"Rifle"},
         {0.05f, 0.2f, 0.8f},
         {0.2f, 0.6f, 1.6f},
         false},
    };
    return models;
}

// Runs the whole table through one test. An EXPECT lets the remaining checks go on, while a failed
// ASSERT leaves the test at once, so the rows after it are not looked at in that run.
TEST(ContentWorldTest, EveryModelHasItsNamesAndSize) {
    for (const Expected& expected : Models()) {
        SCOPED_TRACE(expected.path);
        const assets::Model model = Load(expected.path);
        // After a failed decode Load has already recorded the failure, so the other rows still get
        // their turn.
        if (model.empty()) continue;
        for (const std::string& name : expected.nodes) {
            const size_t slash = name.find('/');
            // The lookup uses only the part after the slash: for "Car/Body" the slash is at 3 and
            // the search is for substr(4), "Body". Without a slash the whole name is used.
            const int node = FindNode(model, name.substr(slash == std::string::npos ? 0 : slash + 1));
            // Has to be fatal, since the next line uses the index.
            ASSERT_GE(node, 0) << "no node " << name;
            const int parent = model.nodes[static_cast<size_t>(node)].parent;
            if (slash == std::string::npos) {
                EXPECT_EQ(parent, -1) << name << " is not a root";
            } else {
                ASSERT_GE(parent, 0) << name << " has no parent";
                EXPECT_EQ(model.nodes[static_cast<size_t>(parent)].name, name.substr(0, slash));
            }
        }
        for (const std::string& name : expected.meshes) {
            const render::Mesh* mesh = FindMesh(model, name);
            ASSERT_NE(mesh, nullptr) << "no mesh " << name;
            EXPECT_FALSE(mesh->indices.empty()) << name;
            // Attributes run parallel to the positions, so equal counts mean one colour for each
            // vertex; a mesh without colours has a count of 0 and fails here.
            EXPECT_EQ(mesh->colors.size(), mesh->positions.size()) << name << " is not vertex coloured";
            EXPECT_EQ(mesh->normals.size(), mesh->positions.size()) << name;
        }
        // A textured material needs uvs on every mesh drawn with it; the pictures stay small.
        for (size_t m = 0; m < model.meshes.size(); ++m) {
            // `meshMaterials` is indexed like `meshes`, and one mesh may use several materials. A
            // negative material or texture index means there is none, and has to be ruled out
            // before it is used as a subscript.
            for (int material : model.meshMaterials[m]) {
                if (material < 0 || model.materials[static_cast<size_t>(material)].baseColorTexture < 0)
                    continue;
                EXPECT_EQ(model.meshes[m].uvs.size(), model.meshes[m].positions.size())
                    << model.meshes[m].name << " is textured without uvs";
            }
        }
        for (const auto& texture : model.textures) {
            EXPECT_LE(texture.width, 512u);
            EXPECT_LE(texture.height, 512u);
        }
        // Paths reach nodes by name, so no two nodes of a model may share one.
        std::map<std::string, int> names;
        // A new map entry starts at 0, so the first node of a name counts to 1 and passes, and a
        // second one counts to 2 and fails.
        for (const auto& node : model.nodes)
            EXPECT_EQ(++names[node.name], 1) << "two nodes named " << node.name;

        const auto [low, high] = Extent(model);
        const Vec3 size = high - low;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(size[axis], expected.smallest[axis]) << "axis " << axis;
            EXPECT_LE(size[axis], expected.largest[axis]) << "axis " << axis;
        }
        if (expected.onOrigin) {
            // The base may sink or float a little: the lowest vertex can lie up to 35 cm to either
            // side of y = 0.
            EXPECT_NEAR(low.y, 0.0f, 0.35f) << "does not stand on y = 0";
            // The footprint, what lies up to 30 cm above the ground, centred on the origin (a
            // leaning palm's crown may hang to one side; its foot may not).
            const auto [footLow, footHigh] = Extent(model, std::max(low.y, 0.0f) + 0.3f);
            // The cut was taken from the higher of y = 0 and the lowest vertex: roots reaching
            // down to -0.2 leave it at 0.3, a base at 0.1 moves it to 0.4. Either way the lowest
            // vertex is inside, so the foot is not empty.
            const Vec3 foot = footHigh - footLow;
            // Half the sum of the two sides is the foot's middle, and the allowance is a tenth of
            // its width plus 5 cm. A foot from -0.9 to 1.1 has its middle at 0.1 and is 2 m wide,
            // so 0.25 is allowed and it passes.
            EXPECT_LE(std::abs(footLow.x + footHigh.x) * 0.5f, 0.1f * foot.x + 0.05f) << "off centre in x";
            EXPECT_LE(std::abs(footLow.z + footHigh.z) * 0.5f, 0.1f * foot.z + 0.05f) << "off centre in z";
        }
    }
}

// Checks the ground in three passes over the same mesh: its edges for closure, its triangles near
// the origin for slope and height, its vertices farther out for the rim. The centre height found
// in the second pass is the reference for the rim and the water. All of it is measured in the
// mesh's own coordinates.
TEST(ContentWorldTest, EachAreasGroundIsAClosedMeshWithAWalkableMiddleAndARim) {
    for (const Expected& expected : Models()) {
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        if (expected.path.rfind("map/", 0) != 0) continue;
        SCOPED_TRACE(expected.path);
        const assets::Model model = Load(expected.path);
        const render::Mesh* ground = FindMesh(model, "Terrain");
        ASSERT_NE(ground, nullptr);
        const size_t triangles = ground->indices.size() / 3;
        EXPECT_LE(triangles, 20000u);

        // Corners welded by position: each edge of a closed surface is crossed once each way.
        std::map<std::tuple<float, float, float>, int> welded;
        // Maps each vertex to the number of its position. Vertices split for differing normals or
        // colours share a position but not an index, and without the welding their edges would
        // look open.
        std::vector<int> corner(ground->positions.size());
        for (size_t v = 0; v < ground->positions.size(); ++v) {
            const Vec3& p = ground->positions[v];
            // A new position gets the next free number, a known one keeps its own. The comparison
            // is exact, so two corners that differ in the last bit stay separate and show up as
            // open edges.
            corner[v] = welded.try_emplace({p.x, p.y, p.z}, static_cast<int>(welded.size())).first->second;
        }
        std::map<std::pair<int, int>, int> edges;
        for (size_t t = 0; t < triangles; ++t) {
            for (int k = 0; k < 3; ++k) {
                const int a = corner[ground->indices[t * 3 + k]];
                // The modulo closes the loop: a triangle gives the edges 0 to 1, 1 to 2 and 2 to
                // 0.
                const int b = corner[ground->indices[t * 3 + (k + 1) % 3]];
                // The key keeps the direction, so a to b and b to a are counted apart; sorting the
                // pair would lose the winding.
                ++edges[{a, b}];
            }
        }
        int open = 0;
        for (const auto& [edge, count] : edges) {
            // An edge passes when it occurs once and its reverse occurs once. Triangles (0,1,2)
            // and (2,1,3) match along 1-2, but 0 to 1 has no reverse and counts as open. A flipped
            // neighbour runs the same way, giving a count of 2. The presence check has to come
            // before `at`, which throws on a missing key.
            if (count != 1 || edges.count({edge.second, edge.first}) == 0 ||
                edges.at({edge.second, edge.first}) != 1) {
                ++open;
            }
        }
        EXPECT_EQ(open, 0) << "edges not shared by exactly two triangles wound the same way";

        // The middle: the ground under the origin near y = 0, and nearly all of it within 35 m a
        // slope the hero can walk (under 30 degrees), every face's front upward.
        float centreHeight = 1e9f;
        size_t middle = 0, walkable = 0, upward = 0;
        for (size_t t = 0; t < triangles; ++t) {
            const Vec3 a = ground->positions[ground->indices[t * 3]];
            const Vec3 b = ground->positions[ground->indices[t * 3 + 1]];
            const Vec3 c = ground->positions[ground->indices[t * 3 + 2]];
            const Vec3 mid = (a + b + c) / 3.0f;
            // A triangle belongs to the middle by its centroid alone, whatever its height. An
            // underside face centred within 35 m would be counted too, and would fail the check
            // that all of them face up.
            if (std::hypot(mid.x, mid.z) > 35.0f) continue;
            ++middle;
            // The order of the corners decides which side is the front. A triangle without area
            // gives a NaN normal, which fails both comparisons below: it counts toward the middle
            // but as neither walkable nor upward.
            const Vec3 normal = glm::normalize(glm::cross(b - a, c - a));
            // For a unit normal, y is the cosine of the slope, so under 30 degrees means y above
            // about 0.866.
            walkable += normal.y > std::cos(glm::radians(30.0f)) ? 1 : 0;
            upward += normal.y > 0.0f ? 1 : 0;
            // Keeps the lowest centroid near the origin, so the rim and water checks compare
            // against the low point of the centre.
            if (std::hypot(mid.x, mid.z) < 3.0f) centreHeight = std::min(centreHeight, mid.y);
        }
        // Fatal, because the share of walkable ground is divided by this count.
        ASSERT_GT(middle, 0u);
        EXPECT_NEAR(centreHeight, 0.0f, 1.0f);
        EXPECT_EQ(upward, middle);
        // The share is by number of triangles, not by area: of 1000, up to 50 may be steeper.
        EXPECT_GE(static_cast<double>(walkable) / static_cast<double>(middle), 0.95);

        // The rim: going out from the middle in any direction, the ground climbs well above the
        // middle before the area ends.
        for (int direction = 0; direction < 32; ++direction) {
            const float angle = glm::radians(360.0f * static_cast<float>(direction) / 32.0f);
            const Vec3 way(std::cos(angle), 0.0f, std::sin(angle));
            float highest = -1e9f;
            for (const Vec3& p : ground->positions) {
                const Vec3 flat(p.x, 0.0f, p.z);
                const float along = glm::dot(flat, way);
                // Takes vertices in a strip 8 m wide that begins 50 m out. `along` is the distance
                // in the direction, and what remains of `flat` is the offset to the side: toward
                // +x, a vertex at x = 60, z = 3 has 60 along and 3 aside, so it counts. A strip
                // without vertices leaves `highest` at -1e9 and fails.
                if (along > 50.0f && glm::length(flat - way * along) < 4.0f) highest = std::max(highest, p.y);
            }
            EXPECT_GE(highest, centreHeight + 3.0f)
                << "no rim toward " << 360.0f * direction / 32.0f << " degrees";
        }

        // Areas without water skip this.
        if (const render::Mesh* water = FindMesh(model, "Water")) {
            EXPECT_LT(water->boundsMax.y, centreHeight) << "the water floods the middle";
            EXPECT_NEAR(water->boundsMin.y, water->boundsMax.y, 1e-4f) << "the water is not level";
        }
    }
}

// The leaf's mesh is measured in its node's own space, where the hinge is the origin, and then
// carried into the model's space to be compared with the frame.
TEST(ContentWorldTest, TheDoorsLeafTurnsAboutItsHingeInsideTheFrame) {
    const assets::Model model = Load("props/door.glb");
    const int leaf = FindNode(model, "Leaf");
    ASSERT_GE(leaf, 0);
    const render::Mesh& mesh = model.meshes[static_cast<size_t>(model.nodes[static_cast<size_t>(leaf)].mesh)];
    // One edge of the leaf on its node's origin, the leaf's width away from it on the other side.
    const float hingeGap = std::min(std::abs(mesh.boundsMin.x), std::abs(mesh.boundsMax.x));
    EXPECT_LT(hingeGap, 0.02f);
    EXPECT_GT(mesh.boundsMax.x - mesh.boundsMin.x, 0.7f);
    // The sum of the two faces is twice the middle, so the limit of 0.02 allows the leaf to sit 1
    // cm off the hinge line in depth.
    EXPECT_LT(std::abs(mesh.boundsMin.z + mesh.boundsMax.z), 0.02f)
        << "the hinge is not in the leaf's middle";
    // Closed, the leaf lies inside the frame; turned a quarter about Y it stays at the hinge.
    const render::Mesh* frame = FindMesh(model, "Frame");
    ASSERT_NE(frame, nullptr);
    const Mat4 place = WorldOf(model, leaf);
    // Two opposite corners carry the extremes of an unrotated box. The sides and the top are
    // compared with the frame; the lower edge and the depth are not.
    for (const Vec3 corner : {mesh.boundsMin, mesh.boundsMax}) {
        const Vec3 closed(place * engine::Vec4(corner, 1.0f));
        EXPECT_GE(closed.x, frame->boundsMin.x);
        EXPECT_LE(closed.x, frame->boundsMax.x);
        EXPECT_LE(closed.y, frame->boundsMax.y);
    }
}

// Whether the segment from `from` to `to` crosses the triangle (a, b, c).
bool Crosses(const Vec3& from, const Vec3& to, const Vec3& a, const Vec3& b, const Vec3& c) {
    // Solves from + t * direction = a + u * ab + v * ac. The direction keeps its full length, so t
    // from 0 to 1 covers exactly the segment. With a = (0,0,0), b = (1,0,0), c = (0,1,0) and a
    // segment from (0.25,0.25,-0.5) to (0.25,0.25,0.5), det is -1, u and v are 0.25 and t is 0.5:
    // a crossing.
    const Vec3 direction = to - from;
    const Vec3 ab = b - a, ac = c - a;
    const Vec3 p = glm::cross(direction, ac);
    const float det = glm::dot(ab, p);
    // Near zero, the segment runs parallel to the triangle or the triangle has no area, and the
    // divisions below would blow up. The sign is not tested, so hits from the front and the back
    // both count.
    if (std::abs(det) < 1e-12f) return false;
    const Vec3 s = from - a;
    const float u = glm::dot(s, p) / det;
    const Vec3 q = glm::cross(s, ab);
    const float v = glm::dot(direction, q) / det;
    const float t = glm::dot(ac, q) / det;
    // The limits are inclusive, so a segment through an edge shared by two triangles can count
    // twice. That does no harm where the expected count is zero.
    return u >= 0.0f && v >= 0.0f && u + v <= 1.0f && t >= 0.0f && t <= 1.0f;
}

// The door model fits each building's doorway, and nothing of the building stands in it: walking
// in through the front, at any height of the hero, meets no wall, board or frame.
TEST(ContentWorldTest, EveryBuildingsDoorwayIsClear) {
    const struct {
        std::string path;
        Vec3 door;  // the middle of the opening's sill, in the engine's frame (x mirrored from the file)
    } buildings[] = {{"props/house_cottage.glb", {0, 0, 2.4f}},
                     {"props/house_large.glb", {0, 0, 3.4f}},
                     {"props/house_hut.glb", {0.6f, 0, 1.725f}},
                     {"props/warehouse.glb", {-5, 0, 6.85f}}};
    for (const auto& building : buildings) {
        SCOPED_TRACE(building.path);
        const assets::Model model = Load(building.path);
        // Stops before `meshes[0]` is read from a model that failed to load.
        ASSERT_FALSE(model.meshes.empty());
        const render::Mesh& mesh = model.meshes[0];
        int blocked = 0;
        // Sweeps a grid of segments over an opening 0.9 m wide, from 0.3 m to about 2 m above the
        // sill, so anything lower than 0.3 m, such as a step, is not tested. An object thinner
        // than the spacing of 3 cm by 17 cm can slip between the segments.
        for (float x = -0.45f; x <= 0.45f; x += 0.03f) {
            for (float y = 0.3f; y <= 2.0f; y += 0.17f) {
                // Each segment reaches half a metre to either side of the doorway's plane: for the
                // cottage from z = 1.9 to z = 2.9. A closed panel anywhere in that depth is hit.
                const Vec3 from = building.door + Vec3(x, y, -0.5f), to = building.door + Vec3(x, y, 0.5f);
                for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                    blocked +=
                        Crosses(from, to, mesh.positions[mesh.indices[i]],
                                mesh.positions[mesh.indices[i + 1]], mesh.positions[mesh.indices[i + 2]])
                            ? 1
                            : 0;
                }
            }
        }
        EXPECT_EQ(blocked, 0) << "something stands in the doorway";
    }
}

TEST(ContentWorldTest, EachGunsMuzzleIsAtTheTipOfItsBarrel) {
    for (const auto& [path, root] :
         {std::pair{"fx/pistol.glb", "Pistol"}, std::pair{"fx/rifle.glb", "Rifle"}}) {
        SCOPED_TRACE(path);
        const assets::Model model = Load(path);
        const render::Mesh* gun = FindMesh(model, root);
        const int muzzle = FindNode(model, "Muzzle");
        ASSERT_NE(gun, nullptr);
        ASSERT_GE(muzzle, 0);
        // The fourth column of the matrix is its translation, which is where the muzzle node's
        // origin lands in the model.
        const Vec3 tip(WorldOf(model, muzzle)[3]);
        // The barrel points along +z, so the front of the gun is its largest z.
        EXPECT_NEAR(tip.z, gun->boundsMax.z, 0.03f) << "not at the front";
        // On the barrel's line: the geometry nearest the front surrounds the muzzle.
        Vec3 low(1e9f), high(-1e9f);
        for (const Vec3& p : gun->positions) {
            // Keeps only the last 3 cm of the gun, so that the grip and the sights farther back do
            // not widen the box the muzzle has to lie in.
            if (p.z < gun->boundsMax.z - 0.03f) continue;
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        // The 1 cm of slack lets the muzzle sit slightly outside the box around the tip's
        // vertices.
        EXPECT_GE(tip.x, low.x - 0.01f);
        EXPECT_LE(tip.x, high.x + 0.01f);
        EXPECT_GE(tip.y, low.y - 0.01f);
        EXPECT_LE(tip.y, high.y + 0.01f);
    }
}

// The flash is drawn blended: hot and opaque at its root, fading to nothing at its tips.
TEST(ContentWorldTest, TheMuzzleFlashFadesOutInItsVertexAlpha) {
    const assets::Model model = Load("fx/muzzle_flash.glb");
    const render::Mesh* flash = FindMesh(model, "MuzzleFlash");
    ASSERT_NE(flash, nullptr);
    // Each starts at the opposite end of its range, so a flash without colours leaves them at 1
    // and 0 and fails both checks at the end.
    float least = 1.0f, most = 0.0f;
    for (const engine::Vec4& c : flash->colors) {
        least = std::min(least, c.a);
        most = std::max(most, c.a);
        // Red at least as strong as green and green stronger than blue: pure yellow (1, 1, 0)
        // passes, while white (1, 1, 1) fails because its green does not exceed its blue.
        EXPECT_GE(c.r, c.g) << "not orange-yellow";
        EXPECT_GT(c.g, c.b) << "not orange-yellow";
    }
    // Only the extremes are compared: some vertex has to be nearly transparent and some other
    // nearly opaque, wherever on the flash they lie.
    EXPECT_LT(least, 0.1f);
    EXPECT_GT(most, 0.9f);
}

}  // namespace
