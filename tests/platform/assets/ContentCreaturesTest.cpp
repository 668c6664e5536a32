// The committed creatures and intro models (content/models/, made by tools/make_creatures.sh):
// each decodes, carries the nodes, meshes, materials and clips the game names, is the size the
// game places it at, and stays whole and above the ground through every clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/ModelDecoder.h"

namespace {

struct Clip {
    std::string name;
    bool loops;
    bool grounded = true;  // played on the ground, so nothing goes below it
};

struct Expected {
    std::string path;
    std::string root;
    std::vector<std::string> nodes;      // besides the root
    std::vector<std::string> materials;  // the first is the one the mesh wears
    std::vector<Clip> clips;
    float minHeight, maxHeight;  // along y, at rest
    float minLength, maxLength;  // along z, at rest
};

const std::vector<Expected>& Models() {
    static const std::vector<Expected> models = {
        {"hero/hero.glb",
         "Hero",
         {"Body", "Hips", "Spine", "Chest", "Neck", "Head", "Jaw", "Tail1", "Tail2", "Tail3",
          "FrontLeftUpperLeg", "FrontLeftLowerLeg", "FrontLeftPaw", "FrontRightPaw", "HindLeftPaw",
          "HindRightPaw", "GunSocket"},
         {"TigerOrange", "TigerWhite", "Panther", "SnowLeopard"},
         {{"Idle", true},
          {"Walk", true},
          {"Run", true},
          {"Jump", false},
          {"Fall", true},
          {"Land", false},
          {"Death", false},
          {"Parachute", true, false}},
         1.1f,
         1.5f,
         1.9f,
         2.6f},
        {"enemy/enemy.glb",
         "Enemy",
         {"Body", "Hips", "Spine", "Chest", "Neck", "Head", "LeftUpperArm", "RightHand", "LeftUpperLeg",
          "RightFoot", "Muzzle"},
         {"EnemyFur", "EnemyGear"},
         {{"Idle", true}, {"Walk", true}, {"Run", true}, {"Attack", false}, {"Hit", false}, {"death", false}},
         1.7f,
         1.95f,
         0.6f,
         1.2f},
        {"ally/ally.glb",
         "Ally",
         {"Body", "Hips", "Head", "Tail1"},
         {"AllyFur"},
         {{"Idle", true}, {"Walk", true}, {"Run", true}, {"Hit", false}, {"Death", false}},
         0.4f,
         0.9f,
         0.7f,
         1.4f},
        {"intro/parachute.glb", "Parachute", {"Canopy"}, {}, {}, 4.0f, 5.5f, 4.0f, 6.5f},
        {"intro/plane.glb",
         "Plane",
         {"Airframe", "Propeller"},
         {},
         {{"Fly", true, false}},
         3.0f,
         5.0f,
         9.0f,
         14.0f},
    };
    return models;
}

assets::Model Load(const std::string& path) {
    const std::filesystem::path file = std::filesystem::path(POUNCE_CONTENT_DIR) / "models" / path;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = assets::DecodeModel(bytes, file.parent_path());
    if (const auto* error = std::get_if<std::string>(&decoded)) {
        ADD_FAILURE() << path << ": " << *error;
        return {};
    }
    return std::get<assets::Model>(std::move(decoded));
}

int FindNode(const assets::Model& model, const std::string& name) {
    for (size_t n = 0; n < model.nodes.size(); ++n)
        if (model.nodes[n].name == name) return static_cast<int>(n);
    return -1;
}

// World matrices of every node, at rest or posed by `clip` at `time`.
std::vector<engine::Mat4> World(const assets::Model& model, const assets::AnimationClip* clip, float time) {
    std::vector<engine::Mat4> world(model.nodes.size());
    const auto local = [&](size_t n) {
        const assets::NodePose pose =
            clip ? clip->Sample(static_cast<int>(n), time, model.nodes[n].pose) : model.nodes[n].pose;
        return engine::ComposeTrs(pose.translation, pose.rotation, pose.scale);
    };
    // The decoder has checked there are no cycles; parents are resolved up each chain.
    std::vector<bool> done(model.nodes.size(), false);
    const auto resolve = [&](auto&& self, size_t n) -> engine::Mat4 {
        if (!done[n]) {
            const int parent = model.nodes[n].parent;
            world[n] = parent < 0 ? local(n) : self(self, static_cast<size_t>(parent)) * local(n);
            done[n] = true;
        }
        return world[n];
    };
    for (size_t n = 0; n < model.nodes.size(); ++n)
        resolve(resolve, n);
    return world;
}

// Every vertex of every mesh where the pose puts it, skinned meshes through their skin.
std::vector<engine::Vec3> Posed(const assets::Model& model, const assets::AnimationClip* clip, float time) {
    const std::vector<engine::Mat4> world = World(model, clip, time);
    std::vector<engine::Vec3> points;
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        const assets::ModelNode& node = model.nodes[n];
        if (node.mesh < 0) continue;
        const render::Mesh& mesh = model.meshes[static_cast<size_t>(node.mesh)];
        for (size_t v = 0; v < mesh.positions.size(); ++v) {
            engine::Mat4 matrix = world[n];
            if (node.skin >= 0 && mesh.skinned()) {
                const assets::Skin& skin = model.skins[static_cast<size_t>(node.skin)];
                matrix = engine::Mat4(0.0f);
                for (int k = 0; k < 4; ++k) {
                    const size_t joint = mesh.joints[v][static_cast<size_t>(k)];
                    matrix += world[static_cast<size_t>(skin.joints[joint])] *
                              skin.inverseBindMatrices[joint] * mesh.weights[v][k];
                }
            }
            points.push_back(engine::Vec3(matrix * engine::Vec4(mesh.positions[v], 1.0f)));
        }
    }
    return points;
}

// The triangles' edges, as pairs of indices into what Posed gives.
std::vector<std::pair<size_t, size_t>> Edges(const assets::Model& model) {
    std::vector<std::pair<size_t, size_t>> edges;
    size_t base = 0;
    for (const assets::ModelNode& node : model.nodes) {
        if (node.mesh < 0) continue;
        const render::Mesh& mesh = model.meshes[static_cast<size_t>(node.mesh)];
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            for (size_t k = 0; k < 3; ++k)
                edges.emplace_back(base + mesh.indices[i + k], base + mesh.indices[i + (k + 1) % 3]);
        base += mesh.positions.size();
    }
    return edges;
}

std::pair<engine::Vec3, engine::Vec3> Bounds(const std::vector<engine::Vec3>& points) {
    engine::Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const auto& p : points) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return {low, high};
}

class ContentCreaturesTest : public testing::TestWithParam<Expected> {};

TEST_P(ContentCreaturesTest, CarriesTheNamesTheGameUses) {
    const Expected& expected = GetParam();
    const assets::Model model = Load(expected.path);
    ASSERT_FALSE(model.empty()) << expected.path;
    const int root = FindNode(model, expected.root);
    ASSERT_GE(root, 0) << expected.path << " has no root " << expected.root;
    EXPECT_EQ(model.nodes[static_cast<size_t>(root)].parent, -1) << expected.root << " is not a root";
    for (const auto& name : expected.nodes)
        EXPECT_GE(FindNode(model, name), 0) << expected.path << " lacks node " << name;
    for (size_t m = 0; m < expected.materials.size(); ++m) {
        const auto found =
            std::find_if(model.materials.begin(), model.materials.end(),
                         [&](const auto& material) { return material.name == expected.materials[m]; });
        ASSERT_NE(found, model.materials.end())
            << expected.path << " lacks material " << expected.materials[m];
        EXPECT_GE(found->baseColorTexture, 0) << expected.materials[m] << " has no texture";
    }
    if (!expected.materials.empty()) {
        const int body = FindNode(model, "Body");
        ASSERT_GE(body, 0);
        const int mesh = model.nodes[static_cast<size_t>(body)].mesh;
        ASSERT_GE(mesh, 0) << "Body has no mesh";
        EXPECT_EQ(model.meshes[static_cast<size_t>(mesh)].name, "Body");
        const int worn = model.meshMaterials[static_cast<size_t>(mesh)].front();
        ASSERT_GE(worn, 0);
        EXPECT_EQ(model.materials[static_cast<size_t>(worn)].name, expected.materials.front());
    }
    for (const Clip& clip : expected.clips) {
        const auto found = std::find_if(model.animations.begin(), model.animations.end(),
                                        [&](const auto& animation) { return animation.name == clip.name; });
        ASSERT_NE(found, model.animations.end()) << expected.path << " lacks clip " << clip.name;
        EXPECT_GT(found->length, 0.0f) << clip.name;
        EXPECT_FALSE(found->channels.empty()) << clip.name << " moves nothing";
    }
    for (const auto& texture : model.textures)
        EXPECT_LE(std::max(texture.width, texture.height), 512u);
    EXPECT_LT(
        std::filesystem::file_size(std::filesystem::path(POUNCE_CONTENT_DIR) / "models" / expected.path),
        1024u * 1024u);
}

// Front faces wind counter-clockwise seen from where their normals point: a triangle wound against
// its normals is culled from the side it should show.
TEST_P(ContentCreaturesTest, TrianglesWindWithTheirNormals) {
    const assets::Model model = Load(GetParam().path);
    for (const render::Mesh& mesh : model.meshes) {
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << mesh.name;
        size_t against = 0;
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            const engine::Vec3 wound =
                glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
            if (glm::dot(wound, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) <= 0.0f) ++against;
        }
        EXPECT_EQ(against, 0u) << mesh.name << ": " << against << " of " << mesh.indices.size() / 3
                               << ": triangles wound against their normals";
    }
}

// The skin's weights are whole and within the skinned renderer's 64 bones.
TEST_P(ContentCreaturesTest, SkinsAreWeightedWhole) {
    const assets::Model model = Load(GetParam().path);
    for (const assets::ModelNode& node : model.nodes) {
        if (node.mesh < 0 || node.skin < 0) continue;
        const assets::Skin& skin = model.skins[static_cast<size_t>(node.skin)];
        EXPECT_LE(skin.joints.size(), 64u) << node.name;
        const render::Mesh& mesh = model.meshes[static_cast<size_t>(node.mesh)];
        ASSERT_TRUE(mesh.skinned()) << node.name << " has a skin but no weights";
        for (size_t v = 0; v < mesh.weights.size(); ++v) {
            const engine::Vec4& w = mesh.weights[v];
            ASSERT_NEAR(w.x + w.y + w.z + w.w, 1.0f, 1e-4f) << node.name << " vertex " << v;
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE(w[k] == 0.0f || mesh.joints[v][static_cast<size_t>(k)] < skin.joints.size())
                    << node.name << " vertex " << v << " names a joint outside its skin";
        }
    }
}

// At rest it faces +z with its feet on the ground, at the size the scenes expect.
TEST_P(ContentCreaturesTest, StandsOnTheGroundAtItsSize) {
    const Expected& expected = GetParam();
    const assets::Model model = Load(expected.path);
    const auto [low, high] = Bounds(Posed(model, nullptr, 0.0f));
    EXPECT_NEAR(low.y, 0.0f, 0.03f) << expected.path;
    EXPECT_GE(high.y - low.y, expected.minHeight) << expected.path;
    EXPECT_LE(high.y - low.y, expected.maxHeight) << expected.path;
    EXPECT_GE(high.z - low.z, expected.minLength) << expected.path;
    EXPECT_LE(high.z - low.z, expected.maxLength) << expected.path;
    const int head = FindNode(model, "Head");
    const int hips = FindNode(model, "Hips");
    if (head >= 0 && hips >= 0) {
        const auto world = World(model, nullptr, 0.0f);
        EXPECT_GT(world[static_cast<size_t>(head)][3].z, world[static_cast<size_t>(hips)][3].z)
            << expected.path << " does not face +z";
    }
}

// Through every clip the body stays whole, untorn, above the ground, and a looping clip ends in the
// pose it starts in, so it wraps without a jump.
TEST_P(ContentCreaturesTest, ClipsKeepTheBodyWholeAndLoopsWrap) {
    const Expected& expected = GetParam();
    const assets::Model model = Load(expected.path);
    const auto restPoints = Posed(model, nullptr, 0.0f);
    const auto edges = Edges(model);
    const auto rest = Bounds(restPoints);
    const float size = glm::length(rest.second - rest.first);
    for (const Clip& clip : expected.clips) {
        const auto found = std::find_if(model.animations.begin(), model.animations.end(),
                                        [&](const auto& animation) { return animation.name == clip.name; });
        ASSERT_NE(found, model.animations.end()) << clip.name;
        for (int step = 0; step <= 8; ++step) {
            const float time = found->length * static_cast<float>(step) / 8.0f;
            const auto [low, high] = Bounds(Posed(model, &*found, time));
            EXPECT_TRUE(!clip.grounded || low.y > -0.01f * size)
                << clip.name << " at " << time << " sinks into the ground to " << low.y;
            EXPECT_LT(glm::length(high - low), 1.5f * size) << clip.name << " at " << time << " flies apart";
            // A vertex bound to the wrong joint, or a bend without blended weights, stretches the
            // triangles around it to several times their size at rest, by a visible length.
            const auto posed = Posed(model, &*found, time);
            float tear = 0.0f;
            for (const auto& [a, b] : edges) {
                const float rest = glm::length(restPoints[a] - restPoints[b]);
                const float now = glm::length(posed[a] - posed[b]);
                if (now > 2.5f * rest) tear = std::max(tear, now - rest);
            }
            EXPECT_LT(tear, 0.03f * size)
                << clip.name << " at " << time << " tears a triangle open by " << tear;
        }
        if (!clip.loops) continue;
        const auto first = Posed(model, &*found, 0.0f);
        const auto last = Posed(model, &*found, found->length);
        for (size_t v = 0; v < first.size(); ++v)
            ASSERT_LT(glm::length(first[v] - last[v]), 1e-3f)
                << clip.name << " does not wrap at vertex " << v;
    }
}

// Weapons attach to the hero's right front paw and shots leave the enemy's rifle at its tip: each
// node hangs under the joint that carries it, on the creature's right (+x once loaded into the
// engine's frame; -x in the file, as glTF has it), and the muzzle is the front-most point of the
// enemy.
TEST(ContentCreaturesSocketTest, SocketsHangWhereTheGameAttaches) {
    struct Socket {
        std::string path, node, parent;
        bool frontMost;
    };
    for (const Socket& socket : {Socket{"hero/hero.glb", "GunSocket", "FrontRightPaw", false},
                                 Socket{"enemy/enemy.glb", "Muzzle", "RightHand", true}}) {
        const assets::Model model = Load(socket.path);
        const int node = FindNode(model, socket.node);
        ASSERT_GE(node, 0) << socket.path;
        EXPECT_EQ(model.nodes[static_cast<size_t>(node)].parent, FindNode(model, socket.parent))
            << socket.node;
        const engine::Vec3 at = World(model, nullptr, 0.0f)[static_cast<size_t>(node)][3];
        EXPECT_GT(at.x, 0.0f) << socket.node << " is not on the right";
        const float front = Bounds(Posed(model, nullptr, 0.0f)).second.z;
        EXPECT_TRUE(!socket.frontMost || std::abs(at.z - front) < 0.03f)
            << socket.node << " is not at the tip";
    }
}

// The canopy hangs above the harness point at the parachute's origin; the propeller sits on the
// plane's nose and its clip spins it about the forward axis only.
TEST(ContentCreaturesIntroTest, CanopyAboveTheHarnessAndPropellerSpinsOnTheNose) {
    const assets::Model parachute = Load("intro/parachute.glb");
    const auto [low, high] = Bounds(Posed(parachute, nullptr, 0.0f));
    EXPECT_NEAR(low.y, 0.0f, 0.05f);
    EXPECT_GT(high.y, 3.0f);
    EXPECT_NEAR(low.x + high.x, 0.0f, 0.05f) << "the canopy is not centred over the harness";

    const assets::Model plane = Load("intro/plane.glb");
    const int propeller = FindNode(plane, "Propeller");
    ASSERT_GE(propeller, 0);
    ASSERT_FALSE(plane.animations.empty());
    const auto world = World(plane, nullptr, 0.0f);
    EXPECT_GT(world[static_cast<size_t>(propeller)][3].z, Bounds(Posed(plane, nullptr, 0.0f)).second.z - 0.6f)
        << "the propeller is not on the nose";
    const assets::AnimationClip& fly = plane.animations.front();
    const assets::NodePose& rest = plane.nodes[static_cast<size_t>(propeller)].pose;
    for (float share : {0.25f, 0.5f, 0.75f}) {
        const engine::Quat turn = fly.Sample(propeller, fly.length * share, rest).rotation;
        EXPECT_NEAR(glm::length(turn * engine::Vec3(0, 0, 1) - engine::Vec3(0, 0, 1)), 0.0f, 1e-4f) << share;
        EXPECT_GT(glm::length(turn * engine::Vec3(1, 0, 0) - engine::Vec3(1, 0, 0)), 0.5f) << share;
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ContentCreaturesTest, testing::ValuesIn(Models()),
                         [](const testing::TestParamInfo<Expected>& info) { return info.param.root; });

}  // namespace
