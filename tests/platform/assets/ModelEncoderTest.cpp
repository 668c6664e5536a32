// A model written by EncodeModel reads back as the same model, mirrored into the engine's frame as
// every decoded model is: what the art generators write is what the game loads.
#include <gtest/gtest.h>

#include <variant>

#include "platform/assets/ModelDecoder.h"
#include "platform/assets/ModelEncoder.h"

namespace {

// Two meshes (a quad of two submeshes over their own vertices with every stream, a skinned strip), two
// materials, a texture, a three-node tree, a skin and a clip keying a rotation linearly and a translation in
// steps.
assets::Model Sample() {
    assets::Model model;
    render::Mesh quad;
    quad.name = "Quad";
    // Both triangles list their own three corners, so (0, 0, 0) and (1, 1, 0) appear twice. With
    // no vertex shared between the submeshes, positions and indices can be compared one to one
    // after the trip; the sharing case has its own test below.
    quad.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    quad.normals.assign(6, {0, 0, -1});
    quad.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {0, 1}, {1, 1}};
    quad.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}, {1, 1, 1, 1}, {0, 0, 0, 1}};
    quad.indices = {0, 2, 1, 3, 4, 5};
    // Each submesh is a first index and an index count: {3, 3} takes indices 3, 4 and 5, which
    // point only at the last three vertices.
    quad.submeshes = {{0, 3}, {3, 3}};
    // The comparison covers the bounds too, so they have to be filled in from the positions here:
    // (0, 0, 0) to (1, 1, 0) before mirroring.
    quad.RecalculateBounds();
    model.meshes.push_back(quad);
    // One entry per mesh, and in it one material index per submesh: the first triangle takes
    // material 0 and the second material 1.
    model.meshMaterials.push_back({0, 1});

    render::Mesh strip;
    strip.name = "Strip";
    strip.positions = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
    strip.normals.assign(3, {1, 0, 0});
    strip.indices = {0, 1, 2};
    strip.submeshes = {{0, 3}};
    // Joint numbers are slots in the skin's joint list, not node numbers. The weights of each
    // vertex add up to 1; the middle vertex is split half and half between slots 0 and 1. This
    // mesh has no uvs or colours, so those streams must come back empty.
    strip.joints = {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}};
    strip.weights = {{1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {1, 0, 0, 0}};
    strip.RecalculateBounds();
    model.meshes.push_back(strip);
    model.meshMaterials.push_back({1});

    // Two pixels of four bytes, so 2 * 1 * 4 = 8 values. The second has alpha 128, which would
    // show if the alpha were dropped on the way.
    services::DecodedImage picture{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
    model.textures.push_back(picture);
    model.materials.push_back({"Fur", {1.0f, 0.5f, 0.25f, 1.0f}, 0, -1});
    model.materials.push_back({"Eyes", {0.1f, 0.2f, 0.3f, 1.0f}, -1, -1});

    // Tree links are stored in both directions and have to agree: the root lists children 1 and 2,
    // and both of those name 0 as their parent. The numbers are positions in model.nodes, so they
    // depend on the order in which the nodes are put there. A -1 means no parent, mesh or skin.
    assets::ModelNode root{"Cat", -1, {1, 2}, {}, 0, -1};
    root.pose.translation = {1, 2, 3};
    assets::ModelNode spine{"Spine", 0, {}, {}, -1, -1};
    spine.pose.rotation = glm::angleAxis(glm::radians(30.0f), engine::Vec3(0, 0, 1));
    spine.pose.scale = {2, 2, 2};
    assets::ModelNode body{"Body", 0, {}, {}, 1, 0};
    model.nodes = {root, spine, body};
    // Mat4(2.0f) has 2 along its whole diagonal, so its inverse has 0.5 there. That is exact in
    // binary, which lets the matrices be compared without a tolerance.
    model.skins.push_back({"Rig", {0, 1}, {engine::Mat4(1.0f), glm::inverse(engine::Mat4(2.0f))}});

    assets::AnimationClip clip;
    clip.name = "Wag";
    const engine::Quat turned = glm::angleAxis(glm::radians(90.0f), engine::Vec3(0, 1, 0));
    // Key values are four floats whatever the path. A rotation is laid out x, y, z, w, so {0, 0,
    // 0, 1} is no turn, while glm's own quaternion constructor takes w first.
    clip.channels.push_back({1,
                             assets::AnimationPath::Rotation,
                             assets::Interpolation::Linear,
                             {0.0f, 1.0f},
                             {{0, 0, 0, 1}, {turned.x, turned.y, turned.z, turned.w}},
                             0.0f,
                             {}});
    // A translation uses the first three floats of each key and leaves the fourth at 0. There is
    // one value for each time, three of each here.
    clip.channels.push_back({0,
                             assets::AnimationPath::Translation,
                             assets::Interpolation::Step,
                             {0.0f, 0.5f, 2.0f},
                             {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 2, 0, 0}},
                             0.0f,
                             {}});
    // The length is the time of the latest key over all channels: the rotation ends at 1, the
    // translation at 2. The test expects to read 2 back.
    clip.length = 2.0f;
    model.animations.push_back(clip);
    return model;
}

// Compares exactly, with no tolerance, since the values should pass through unchanged. The submesh
// counts are asserted before the loop indexes both lists; a failed ASSERT leaves only this helper,
// and the calling test goes on.
void ExpectSameMesh(const render::Mesh& a, const render::Mesh& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_EQ(a.normals, b.normals);
    EXPECT_EQ(a.uvs, b.uvs);
    EXPECT_EQ(a.colors, b.colors);
    EXPECT_EQ(a.indices, b.indices);
    ASSERT_EQ(a.submeshes.size(), b.submeshes.size());
    for (size_t s = 0; s < a.submeshes.size(); ++s) {
        EXPECT_EQ(a.submeshes[s].firstIndex, b.submeshes[s].firstIndex);
        EXPECT_EQ(a.submeshes[s].indexCount, b.submeshes[s].indexCount);
    }
    EXPECT_EQ(a.joints, b.joints);
    EXPECT_EQ(a.weights, b.weights);
    EXPECT_EQ(a.boundsMin, b.boundsMin);
    EXPECT_EQ(a.boundsMax, b.boundsMax);
}

TEST(ModelEncoderTest, AWrittenModelReadsBackTheSame) {
    assets::Model written = Sample();
    auto decoded = assets::DecodeModel(assets::EncodeModel(written), {});
    // The result holds either a model or an error text. The text is fetched only when the
    // assertion fails, so std::get<std::string> does not throw on success.
    ASSERT_TRUE(std::holds_alternative<assets::Model>(decoded)) << std::get<std::string>(decoded);
    const auto& read = std::get<assets::Model>(decoded);
    // The decoder returns the model mirrored, so the expected one is mirrored as well. This has to
    // come after EncodeModel, which must see the model as it was built; mirrored earlier, the two
    // sides would be one flip apart.
    assets::MirrorHandedness(written);

    ASSERT_EQ(read.meshes.size(), 2u);
    ExpectSameMesh(read.meshes[0], written.meshes[0]);
    ExpectSameMesh(read.meshes[1], written.meshes[1]);
    EXPECT_EQ(read.meshMaterials, written.meshMaterials);

    ASSERT_EQ(read.materials.size(), 2u);
    for (size_t m = 0; m < 2; ++m) {
        EXPECT_EQ(read.materials[m].name, written.materials[m].name);
        EXPECT_EQ(read.materials[m].baseColorFactor, written.materials[m].baseColorFactor);
        EXPECT_EQ(read.materials[m].baseColorTexture, written.materials[m].baseColorTexture);
        EXPECT_EQ(read.materials[m].normalTexture, written.materials[m].normalTexture);
    }
    ASSERT_EQ(read.textures.size(), 1u);
    EXPECT_EQ(read.textures[0].width, 2u);
    EXPECT_EQ(read.textures[0].rgba, written.textures[0].rgba);

    ASSERT_EQ(read.nodes.size(), 3u);
    for (size_t n = 0; n < 3; ++n) {
        const auto& a = read.nodes[n];
        const auto& b = written.nodes[n];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.parent, b.parent);
        EXPECT_EQ(a.children, b.children);
        EXPECT_EQ(a.mesh, b.mesh);
        EXPECT_EQ(a.skin, b.skin);
        EXPECT_EQ(a.pose.translation, b.pose.translation);
        // A quaternion and its negation are the same rotation, so the components may differ in
        // sign. The absolute dot product of two unit quaternions is 1 exactly when they turn the
        // same way.
        EXPECT_NEAR(glm::abs(glm::dot(a.pose.rotation, b.pose.rotation)), 1.0f, 1e-6f);
        EXPECT_EQ(a.pose.scale, b.pose.scale);
    }
    ASSERT_EQ(read.skins.size(), 1u);
    EXPECT_EQ(read.skins[0].joints, written.skins[0].joints);
    EXPECT_EQ(read.skins[0].inverseBindMatrices, written.skins[0].inverseBindMatrices);

    ASSERT_EQ(read.animations.size(), 1u);
    const auto& clip = read.animations[0];
    EXPECT_EQ(clip.name, "Wag");
    EXPECT_FLOAT_EQ(clip.length, 2.0f);
    ASSERT_EQ(clip.channels.size(), 2u);
    for (size_t c = 0; c < 2; ++c) {
        EXPECT_EQ(clip.channels[c].node, written.animations[0].channels[c].node);
        EXPECT_EQ(clip.channels[c].path, written.animations[0].channels[c].path);
        EXPECT_EQ(clip.channels[c].interpolation, written.animations[0].channels[c].interpolation);
        EXPECT_EQ(clip.channels[c].times, written.animations[0].channels[c].times);
        EXPECT_EQ(clip.channels[c].values, written.animations[0].channels[c].values);
    }
}

// Submeshes that share vertices are written with vertices of their own: the triangles stay the same.
TEST(ModelEncoderTest, SubmeshesSharingVerticesKeepTheirTriangles) {
    assets::Model model;
    render::Mesh quad;
    // Four vertices serve both triangles: corners 0 and 2 are used by each submesh. Normals, uvs,
    // name and materials are left out, so this also writes a mesh with nothing but positions.
    quad.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad.indices = {0, 2, 1, 0, 3, 2};
    quad.submeshes = {{0, 3}, {3, 3}};
    model.meshes.push_back(quad);
    auto decoded = assets::DecodeModel(assets::EncodeModel(model), {});
    ASSERT_TRUE(std::holds_alternative<assets::Model>(decoded)) << std::get<std::string>(decoded);
    // at() throws if no mesh came back, which fails the test instead of reading past the list. The
    // reference points into decoded, which lives until the end of the test.
    const render::Mesh& read = std::get<assets::Model>(decoded).meshes.at(0);
    assets::MirrorHandedness(model);
    quad = model.meshes.front();
    ASSERT_EQ(read.submeshes.size(), 2u);
    // Vertices may have been duplicated, so index values are not compared, only the positions they
    // lead to. Corner 3 is index 0 in the shared quad and may be another index in the mesh read
    // back, but both must reach (0, 0, 0).
    for (size_t i = 0; i < quad.indices.size(); ++i)
        EXPECT_EQ(read.positions[read.indices[i]], quad.positions[quad.indices[i]]) << "corner " << i;
}

TEST(ModelEncoderTest, AnEmptyModelIsAValidFile) {
    // No meshes, nodes or anything else: the written bytes must still decode to a model, not to an
    // error text.
    auto decoded = assets::DecodeModel(assets::EncodeModel({}), {});
    ASSERT_TRUE(std::holds_alternative<assets::Model>(decoded)) << std::get<std::string>(decoded);
    EXPECT_TRUE(std::get<assets::Model>(decoded).empty());
}

}  // namespace
