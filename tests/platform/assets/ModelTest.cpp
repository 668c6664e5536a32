// Models read from small glTF files the tests write: what each part becomes, the sampler between
// and beyond its keys, the cache loading a model once, and hostile files refused with one line.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/ModelCache.h"
#include "platform/services/ImageDecoder.h"
#include "platform/services/Services.h"
#include "support/Files.h"
#include "support/GltfWriter.h"
#include "support/TempDir.h"

namespace {

using testing_support::GltfWriter;

std::string PngDataUri() {
    // Four RGBA pixels, 16 bytes, the last one half transparent. The cube test expects these same
    // bytes back after the picture has been through PNG and the data URI.
    services::DecodedImage picture{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 128}};
    return testing_support::DataUri("image/png", services::EncodePng(picture));
}

// Members are built in the order they are declared and destroyed in reverse, and later ones use
// earlier ones: the service set points at the log sink, the scope installs the set, and the cache
// takes its root from the folder. The helpers are public because the cases of the bad-file test
// call them through a ModelTest reference from plain lambdas.
class ModelTest : public testing::Test {
  public:
    ModelTest() : scopedServices(serviceSet) {}

    // Makes the file's parent folders first, so a name such as "cube/cube.gltf" needs no setup.
    // Tests also call it a second time on a name to replace what a model file holds.
    void Write(const std::string& file, const std::string& bytes) {
        std::filesystem::create_directories((folder.Path() / file).parent_path());
        testing_support::WriteFile(folder.Path() / file, bytes);
    }
    // The full path as the cache's log lines print it, for building expected messages.
    std::string PathOf(const std::string& file) const { return (folder.Path() / file).string(); }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet{.log = &logSink};
    services::ScopedServices scopedServices;
    testing_support::TempDir folder;
    assets::ModelCache cache{folder.Path()};
};

void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// The rotation's angle about z, in degrees, for rotations about z only.
float DegreesAboutZ(const engine::Quat& q) {
    // The angle below is read from z and w alone, so it means something only while x and y are
    // zero; a turn about another axis fails here.
    EXPECT_NEAR(q.x, 0.0f, 1e-5f);
    EXPECT_NEAR(q.y, 0.0f, 1e-5f);
    // A turn by t about z has z = sin(t/2) and w = cos(t/2), so the half angle comes from atan2
    // and is doubled. With z = -0.7071 and w = 0.7071, atan2 gives -45 degrees and the result is
    // -90.
    return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

TEST_F(ModelTest, ATriangleWithItsBufferInADataUri) {
    Write("tri.gltf", testing_support::Triangle().Gltf());
    const auto model = cache.Get("tri.gltf");
    ASSERT_EQ(model->meshes.size(), 1u);
    const render::Mesh& mesh = model->meshes[0];
    EXPECT_EQ(mesh.name, "tri");
    // In the engine's space: X mirrored, and the triangle's last two corners swapped to keep its front.
    EXPECT_EQ(mesh.positions, (std::vector<engine::Vec3>{{0, 0, 0}, {-1, 0, 0}, {0, 2, 0}}));
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 2, 1}));
    ASSERT_EQ(mesh.submeshes.size(), 1u);
    EXPECT_EQ(mesh.submeshes[0].indexCount, 3u);
    // Only positions are in the file. A stream that no primitive brings stays empty; the cube test
    // shows the other case, where one primitive has it and the gaps are filled.
    EXPECT_TRUE(mesh.normals.empty() && mesh.uvs.empty() && mesh.colors.empty() && !mesh.skinned());
    // Bounds belong to the mirrored positions: x ran from 0 to 1 in the file and runs from -1 to 0
    // here, so the minimum is the corner that used to be the maximum.
    EXPECT_EQ(mesh.boundsMin, engine::Vec3(-1, 0, 0));
    EXPECT_EQ(mesh.boundsMax, engine::Vec3(0, 2, 0));
    ASSERT_EQ(model->nodes.size(), 1u);
    EXPECT_EQ(model->nodes[0].name, "root");
    EXPECT_EQ(model->nodes[0].mesh, 0);
    EXPECT_EQ(model->nodes[0].parent, -1);
    // Node translations are mirrored like the vertices: x changes sign, y and z stay.
    EXPECT_EQ(model->nodes[0].pose.translation, engine::Vec3(-1, 2, 3));
    // One mesh with one submesh, and -1 because the primitive names no material.
    EXPECT_EQ(model->meshMaterials, (std::vector<std::vector<int>>{{-1}}));
    EXPECT_EQ(model->name, "tri.gltf");
    EXPECT_TRUE(logSink.Lines().empty());
}

// The cube as .gltf with an external buffer and as .glb: the same model either way.
TEST_F(ModelTest, ACubeOfTwoPrimitivesWithMaterialsAndATexture) {
    const GltfWriter cube = testing_support::Cube(PngDataUri());
    // The buffer is named relative to the .gltf file, so cube.bin has to lie beside it in cube/,
    // not in the cache's root.
    Write("cube/cube.gltf", cube.Gltf("cube.bin"));
    Write("cube/cube.bin", cube.Buffer());
    Write("cube.glb", cube.Glb());
    for (const char* path : {"cube/cube.gltf", "cube.glb"}) {
        SCOPED_TRACE(path);
        const auto model = cache.Get(path);
        ASSERT_EQ(model->meshes.size(), 1u);
        const render::Mesh& mesh = model->meshes[0];
        // Six faces with four corners each. Every primitive holds three faces: 12 vertices and 3 *
        // 2 * 3 = 18 indices.
        ASSERT_EQ(mesh.positions.size(), 24u);
        ASSERT_EQ(mesh.submeshes.size(), 2u);
        EXPECT_EQ(mesh.submeshes[0].firstIndex, 0u);
        EXPECT_EQ(mesh.submeshes[0].indexCount, 18u);
        EXPECT_EQ(mesh.submeshes[1].firstIndex, 18u);
        EXPECT_EQ(mesh.submeshes[1].indexCount, 18u);
        // The second primitive's indices point at its own corners, after the first's twelve.
        EXPECT_EQ(mesh.indices[18], 12u);
        // 23 is the last of the 24 vertices, so the shifted indices of the second primitive end
        // exactly at the end of the joined vertex list.
        EXPECT_EQ(*std::max_element(mesh.indices.begin(), mesh.indices.end()), 23u);
        EXPECT_EQ(mesh.normals.size(), 24u);
        EXPECT_EQ(mesh.normals[8], engine::Vec3(0, -1, 0));
        EXPECT_EQ(mesh.normals[12], engine::Vec3(0, 1, 0));
        // uvs only on the first primitive, colours only on the second: the rest filled neutral.
        ASSERT_EQ(mesh.uvs.size(), 24u);
        EXPECT_EQ(mesh.uvs[3], engine::Vec2(1, 1));
        EXPECT_EQ(mesh.uvs[20], engine::Vec2(0, 0));
        ASSERT_EQ(mesh.colors.size(), 24u);
        EXPECT_EQ(mesh.colors[0], engine::Vec4(1.0f));
        EXPECT_EQ(mesh.colors[23], engine::Vec4(1.0f));
        EXPECT_EQ(mesh.boundsMin, engine::Vec3(-0.5f));
        EXPECT_EQ(mesh.boundsMax, engine::Vec3(0.5f));
        EXPECT_EQ(model->meshMaterials, (std::vector<std::vector<int>>{{0, 1}}));
        ASSERT_EQ(model->materials.size(), 2u);
        EXPECT_EQ(model->materials[0].name, "painted");
        EXPECT_EQ(model->materials[0].baseColorFactor, engine::Vec4(1, 0.5f, 0.25f, 1));
        // The base colour and the normal map both name texture 0, and the model holds one decoded
        // picture for the two of them.
        EXPECT_EQ(model->materials[0].baseColorTexture, 0);
        EXPECT_EQ(model->materials[0].normalTexture, 0);
        EXPECT_EQ(model->materials[1].baseColorFactor, engine::Vec4(1.0f));
        EXPECT_EQ(model->materials[1].baseColorTexture, -1);
        ASSERT_EQ(model->textures.size(), 1u);
        EXPECT_EQ(model->textures[0].width, 2u);
        EXPECT_EQ(model->textures[0].height, 2u);
        // The last pixel returns as 9, 9, 9, 128: the colour has not been multiplied by its alpha.
        EXPECT_EQ(model->textures[0].rgba,
                  (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 128}));
    }
    EXPECT_TRUE(logSink.Lines().empty());
}

TEST_F(ModelTest, ASkinnedStripAndItsAnimationSampledBetweenAndBeyondItsKeys) {
    Write("strip.gltf", testing_support::SkinnedStrip().Gltf());
    const auto model = cache.Get("strip.gltf");
    ASSERT_EQ(model->meshes.size(), 1u);
    const render::Mesh& mesh = model->meshes[0];
    ASSERT_TRUE(mesh.skinned());
    // These are slots in the skin's joint list. Slots 0 and 1 lead to nodes 1 and 2 through
    // skins[0].joints, checked below.
    EXPECT_EQ(mesh.joints[2], (std::array<uint16_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ(mesh.weights[2], engine::Vec4(0.5f, 0.5f, 0, 0));
    ASSERT_EQ(model->skins.size(), 1u);
    EXPECT_EQ(model->skins[0].joints, (std::vector<int>{1, 2}));
    // glm indexes a matrix by column first, so [1][3] is the translation column of the second
    // joint's matrix. It moves down by 1, and since its x is 0 the mirroring leaves it alone.
    EXPECT_EQ(model->skins[0].inverseBindMatrices[1][3], engine::Vec4(0, -1, 0, 1));
    ASSERT_EQ(model->nodes.size(), 3u);
    EXPECT_EQ(model->nodes[0].skin, 0);
    EXPECT_EQ(model->nodes[2].parent, 1);
    EXPECT_EQ(model->nodes[1].children, (std::vector<int>{2}));

    ASSERT_EQ(model->animations.size(), 1u);
    const assets::AnimationClip& clip = model->animations[0];
    EXPECT_EQ(clip.name, "bend");
    EXPECT_FLOAT_EQ(clip.length, 2.0f);
    // The pose passed to Sample as the fallback: whatever no channel keys for the node is taken
    // from here.
    const assets::NodePose kneeRest = model->nodes[2].pose;
    struct Case {
        float time;
        float kneeDegrees;
        float hipHeight;  // stepped: the key at or before the time
    };
    // The keys turn the knee about glTF's Z; mirrored into the engine's space, the turn's sense flips.
    for (const Case& c : {Case{-1, 0, 1}, Case{0, 0, 1}, Case{0.25f, -22.5f, 1}, Case{0.5f, -45, 3},
                          Case{1, -90, 3}, Case{1.5f, -135, 3}, Case{9, -180, 3}}) {
        SCOPED_TRACE(c.time);
        const assets::NodePose knee = clip.Sample(2, c.time, kneeRest);
        EXPECT_NEAR(DegreesAboutZ(knee.rotation), c.kneeDegrees, 1e-3f);
        ExpectNear(knee.translation, {0, 1, 0});  // not keyed: the rest pose
        // The hip gets an empty rest pose, so its height can only have come from the channel.
        ExpectNear(clip.Sample(1, c.time, {}).translation, {0, c.hipHeight, 0});
    }
    // NaN compares false with every key time, so neither the clamping nor the key search can be
    // taken for granted. The expected answer is the angle at the clip's start, 0.
    EXPECT_NEAR(DegreesAboutZ(clip.Sample(2, std::nanf(""), kneeRest).rotation), 0.0f, 1e-3f);
    // A node no channel keys keeps its rest pose.
    EXPECT_EQ(clip.Sample(0, 1.0f, kneeRest).translation, kneeRest.translation);
}

TEST_F(ModelTest, TheCacheLoadsAModelOnceHoweverOftenItIsAskedFor) {
    Write("tri.gltf", testing_support::Triangle().Gltf());
    const auto first = cache.Get("tri.gltf");
    // The file is spoiled after the first load, so a second read would show at once as a
    // different, empty model and an error line. Holding first keeps the loaded model alive through
    // the loop.
    Write("tri.gltf", "gone bad");
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(cache.Get("tri.gltf"), first);
    EXPECT_EQ(first->meshes.size(), 1u);
    EXPECT_TRUE(logSink.Lines().empty());
}

// A model nobody holds is freed, and read again when next asked for; one that did not load is
// not read or reported again.
TEST_F(ModelTest, TheCacheFreesAModelNobodyHoldsAndKeepsWhatDidNotLoad) {
    Write("tri.gltf", testing_support::Triangle().Gltf());
    Write("bad.gltf", "no model");
    // The shared pointer returned by Get dies at the end of this statement and only the weak one
    // is left. That it has expired shows the cache itself does not keep a loaded model alive.
    std::weak_ptr<const assets::Model> first = cache.Get("tri.gltf");
    EXPECT_TRUE(first.expired());
    // Spoiling the file makes the next read visible: an empty model can only come from reading it
    // again.
    Write("tri.gltf", "gone bad");
    EXPECT_TRUE(cache.Get("tri.gltf")->empty()) << "read again";

    const auto bad = cache.Get("bad.gltf");
    // The file is now a good model, yet the same empty one must be returned: a failed load is
    // remembered and not tried again by this cache.
    Write("bad.gltf", testing_support::Triangle().Gltf());
    EXPECT_EQ(cache.Get("bad.gltf"), bad);
    EXPECT_TRUE(bad->empty());
    EXPECT_EQ(logSink.Lines().size(), 2u) << "tri.gltf gone bad, bad.gltf once";
}

TEST_F(ModelTest, AHostileModelIsOneErrorLineAndAnEmptyModel) {
    struct Case {
        const char* name;
        std::function<std::string(ModelTest&)> write;  // writes the model, returns its path
        std::string error;                             // after "model: <file> "
    };
    // Makes the writer of one case: each run starts from a fresh good triangle, lets edit break
    // one thing and writes it as bad.gltf. The edit is captured by value because the returned
    // lambda outlives this call.
    const auto triangle = [](std::function<void(GltfWriter&)> edit) {
        return [edit](ModelTest& test) {
            GltfWriter writer = testing_support::Triangle();
            edit(writer);
            test.Write("bad.gltf", writer.Gltf());
            return std::string("bad.gltf");
        };
    };
    const std::vector<Case> cases = {
        {"accessor past its view", triangle([](GltfWriter& w) {
             // Three positions of 12 bytes fill the view's 36 bytes; a fourth would need 48.
             w.accessors[0] = R"({"bufferView":0,"componentType":5126,"count":4,"type":"VEC3"})";
         }),
         "mesh 0 'tri' primitive 0 POSITION (accessor 0) runs past the end of its buffer view"},
        {"view past its buffer", triangle([](GltfWriter& w) {
             // 600 bytes from offset 36 would need a buffer of 636 bytes. The accessor itself is
             // left as it was, so the view is what gets refused.
             w.bufferViews[1] = R"({"buffer":0,"byteOffset":36,"byteLength":600})";
         }),
         "mesh 0 'tri' primitive 0 indices (accessor 1)'s buffer view runs past the end of its buffer"},
        {"index past the vertices", triangle([](GltfWriter& w) {
             // View 2 does not exist yet at this line; AddShorts on the next one appends it after
             // the triangle's two. The third index, number 2, is 7, while the vertices are 0 to 2.
             w.accessors[1] = R"({"bufferView":2,"componentType":5123,"count":3,"type":"SCALAR"})";
             w.AddShorts({0, 1, 7}, "SCALAR");
         }),
         "mesh 0 'tri' primitive 0 index 2 is 7, past its 3 vertices"},
        {"wrong component type", triangle([](GltfWriter& w) {
             // The count and the view are the good triangle's; only the component type differs,
             // and positions must not be read with it.
             w.accessors[0] = R"({"bufferView":0,"componentType":5123,"count":3,"type":"VEC3"})";
         }),
         "mesh 0 'tri' primitive 0 POSITION (accessor 0) has the wrong component type 5123"},
        {"huge count", triangle([](GltfWriter& w) {
             // At 12 bytes each this would be 48 billion bytes, more than 32 bits can count. The
             // expected line shows it is stopped by the limit on elements, not by a size worked
             // out from it.
             w.accessors[0] = R"({"bufferView":0,"componentType":5126,"count":4000000000,"type":"VEC3"})";
         }),
         "mesh 0 'tri' primitive 0 POSITION (accessor 0) has 4000000000 elements, more than 1048576 or none"},
        {"cycle of nodes", triangle([](GltfWriter& w) {
             // Replaces the triangle's node by two that are each other's child. There is no root
             // to start from, and a walk down the children would never end.
             w.nodes = {R"({"name":"a","children":[1]})", R"({"name":"b","children":[0]})"};
         }),
         "node 0 is in a cycle of nodes"},
        {"five joint influences", triangle([](GltfWriter& w) {
             // JOINTS_1 is a second set of four joints per vertex, refused because it is there at
             // all. The replaced mesh has no name, so the message gives just its number.
             w.meshes[0] = R"({"primitives":[{"attributes":{"POSITION":0,"JOINTS_1":0}}]})";
         }),
         "mesh 0 primitive 0 has more than 4 joint influences per vertex"},
        {"buffer outside the folder",
         [](ModelTest& test) {
             // The file exists and is inside the cache's folder, so it is not refused for being
             // missing. It lies outside inner/, the folder of the model that names it, and that is
             // the boundary that counts.
             test.Write("secret.bin", std::string(48, '\0'));
             test.Write("inner/bad.gltf", testing_support::Triangle().Gltf("../secret.bin"));
             return std::string("inner/bad.gltf");
         },
         "names '../secret.bin', outside its folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logSink.Clear();
        // The cases share the name bad.gltf and a cache remembers what failed to load, so a cache
        // kept from the case before would answer with the old failure.
        assets::ModelCache fresh{folder.Path()};
        const std::string path = c.write(*this);
        const auto model = fresh.Get(path);
        EXPECT_TRUE(model->empty());
        // Even a failed load gives a model, never null, and it carries the path that was asked
        // for.
        EXPECT_EQ(model->name, path);
        EXPECT_EQ(logSink.Texts(services::LogLevel::Error),
                  (std::vector<std::string>{"model: " + PathOf(path) + " " + c.error}));
    }
}

TEST_F(ModelTest, AModelOverTheCapsIsRefusedBeforeItIsRead) {
    Write("tri.gltf", testing_support::Triangle().Gltf());
    assets::ModelLimits small;
    // The triangle's file is larger than 100 bytes, so it is turned down by size before its
    // content matters.
    small.maxFileBytes = 100;
    assets::ModelCache capped{folder.Path(), small};
    EXPECT_TRUE(capped.Get("tri.gltf")->empty());
    // Puts the file size limit back to its default, so the second cache can fail only on the
    // vertex count: 3 where 2 are allowed.
    small = {};
    small.maxVertices = 2;
    assets::ModelCache fewVertices{folder.Path(), small};
    EXPECT_TRUE(fewVertices.Get("tri.gltf")->empty());
    EXPECT_EQ(logSink.Texts(services::LogLevel::Error),
              (std::vector<std::string>{"model: " + PathOf("tri.gltf") + " is too large or unreadable",
                                        "model: " + PathOf("tri.gltf") +
                                            " mesh 0 'tri' primitive 0 POSITION (accessor 0) has 3 elements, "
                                            "more than 2 or none"}));
}

TEST_F(ModelTest, FilesThatAreNoModelsArePathsThatLeaveTheFolderOrAreMissing) {
    const std::string glb = testing_support::Cube(PngDataUri()).Glb();
    // Cut in half, the file no longer has the length its own header states.
    Write("truncated.glb", glb.substr(0, glb.size() / 2));
    // Nine characters that stop where a value is due, which is why the parser reports column 10.
    Write("text.gltf", "{\"asset\":");
    // Every bracket is closed again, so the JSON is well formed and only its depth, far over the
    // 64 levels allowed, is wrong.
    Write("deep.gltf", "{\"asset\":{\"version\":\"2.0\"},\"extras\":" + std::string(30000, '[') +
                           std::string(30000, ']') + "}");
    const std::string folderName = folder.Path().string();
    struct Case {
        const char* path;
        std::string error;
    };
    // The first three files exist and are named by their full path. The last three were not
    // written by this test: two leave the folder and one is missing, so their lines give the path
    // as asked for and the folder searched.
    const std::vector<Case> cases = {
        {"truncated.glb",
         "model: " + PathOf("truncated.glb") + " is not a readable glTF binary: Invalid glTF binary."},
        {"text.gltf",
         "model: " + PathOf("text.gltf") +
             " is not a readable glTF file: [json.exception.parse_error.101] parse error at line 1, "
             "column 10: syntax error while parsing value - unexpected end of input; expected '[', '{', "
             "or a literal"},
        {"deep.gltf", "model: " + PathOf("deep.gltf") + " nests its JSON deeper than 64 levels"},
        {"../outside.gltf", "model: '../outside.gltf' is not a path inside " + folderName},
        {"/etc/passwd", "model: '/etc/passwd' is not a path inside " + folderName},
        {"missing.glb", "model: no model 'missing.glb' in " + folderName},
    };
    // One cache can serve all cases, as no path is asked for twice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        logSink.Clear();
        EXPECT_TRUE(cache.Get(c.path)->empty());
        EXPECT_EQ(logSink.Texts(services::LogLevel::Error), (std::vector<std::string>{c.error}));
    }
}

}  // namespace
