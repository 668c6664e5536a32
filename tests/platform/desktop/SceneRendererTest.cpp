// The scene as the window draws it: a floor, a lit cube and a mirrored copy, a sphere, a textured
// cylinder and a skinned cube under one light, through a camera, with fog and a debug line, in
// front of a panel of a canvas drawn behind the scene. The picture is taken by this test program
// run again as a child (a window needs a process of its own, see support/WindowedRun.h) and
// checked where the camera's matrices put things: the cubes' faces in their lit colour, a shadow
// darker than the open floor, the far floor gone into the fog, the sky deeper above than at the
// horizon, the panel over the sky and under the floor. Also the programs' compile and link checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/desktop/GlProgram.h"
#include "platform/desktop/WindowFrontEnd.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/services/ImageDecoder.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Texture2D.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "support/WindowedRun.h"

namespace {

using engine::Vec3;
using engine::Vec4;

// What a child run of this program is to do (for the scene: where to write its picture); set only
// in the child.
constexpr const char* kChildVariable = "POUNCE_WINDOW_CHILD";
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

const Vec4 kCubeColour{0.8f, 0.2f, 0.1f, 1.0f};
const Vec3 kLightAngles{50.0f, 60.0f, 0.0f};
// A panel on a canvas behind the scene, 200x100 across the horizon on the left: over the sky,
// under the floor. The canvas maps one to one onto the 1280x720 picture.
const Vec4 kPanelColour{0.9f, 0.9f, 0.2f, 1.0f};

// A skinned cube whose every vertex follows its second bone, which stands here; its own object
// stands far off, where the cube must not be.
const Vec3 kSkinnedAt{2.2f, 0.5f, -2.0f};
const Vec4 kSkinnedColour{0.8f, 0.1f, 0.8f, 1.0f};
// A copy of the cube mirrored by a negative scale, closer on the left: its fronts wind the other way.
const Vec3 kMirroredAt{-1.8f, 0.5f, -3.0f};
const Vec3 kCylinderAt{2.8f, 1.0f, 2.5f};
// A cube that moves a metre away from the camera every frame, to stand here in the last one: its
// shadow must follow it, and not stay where it fell the frame before.
const Vec3 kMoverAt{-1.0f, 0.5f, 4.0f};
// Where the light puts the shadow of a cube standing on the floor, from the cube's centre.
const Vec3 kShadowOffset{0.9f, -0.5f, 0.3f};
// Half see-through red glass high up in front of the sky: the sky must show through it.
const Vec3 kGlassAt{-1.5f, 4.5f, 6.0f};
// Two cubes of the cube's colour under normal maps: one flat, lit as the plain cube, and one whose
// normals all lean along the faces' tangents, lit otherwise.
const Vec3 kFlatMappedAt{-4.2f, 0.5f, 0.5f};
const Vec3 kLeaningMappedAt{4.2f, 0.5f, 0.5f};
// A debug line across the view above the cube, drawn every frame.
const Vec3 kLineFrom{-3.0f, 2.5f, 0.0f};
const Vec3 kLineTo{3.0f, 2.5f, 0.0f};

struct TestScene {
    render::Camera* camera = nullptr;
};

void AddSkinnedCube(engine::Engine& engine) {
    render::Mesh mesh = render::Primitives::Cube();
    mesh.joints.assign(mesh.positions.size(), {1, 0, 0, 0});
    mesh.weights.assign(mesh.positions.size(), {1.0f, 0.0f, 0.0f, 0.0f});
    auto& object = engine.CreateGameObject("Skinned");
    object.transform().localPosition = {40.0f, 0.0f, 40.0f};
    auto& renderer = object.AddComponent<render::SkinnedMeshRenderer>();
    renderer.mesh = std::make_shared<const render::Mesh>(std::move(mesh));
    auto material = std::make_shared<render::Material>();
    material->color = kSkinnedColour;
    renderer.SetMaterial(material);
    auto& root = engine.CreateGameObject("Root", &object.transform()).transform();
    auto& bone = engine.CreateGameObject("Bone", &root).transform();
    bone.SetPosition(kSkinnedAt);
    renderer.bones = {&root, &bone};
    renderer.inverseBindMatrices = {engine::Mat4(1.0f), engine::Mat4(1.0f)};
}

render::Renderer& AddMesh(engine::Engine& engine, const char* name, render::Mesh mesh, Vec3 position,
                          Vec3 scale, Vec4 colour) {
    auto& object = engine.CreateGameObject(name);
    object.transform().localPosition = position;
    object.transform().localScale = scale;
    auto& renderer = object.AddComponent<render::MeshRenderer>();
    renderer.mesh = std::make_shared<const render::Mesh>(std::move(mesh));
    auto material = std::make_shared<render::Material>();
    material->color = colour;
    renderer.SetMaterial(material);
    return renderer;
}

// The camera 7 m behind the cube and 3 m up, looking at its centre; the light from the left and
// behind the camera, so the face toward the camera is lit and the shadow falls to the right.
TestScene BuildScene(engine::Engine& engine) {
    render::RenderSettings::current = {};
    AddMesh(engine, "Floor", render::Primitives::Plane(10.0f), {0, 0, 0}, {40, 1, 40},
            Vec4(0.6f, 0.6f, 0.55f, 1));
    AddMesh(engine, "Cube", render::Primitives::Cube(), {0, 0.5f, 0}, Vec3(1), kCubeColour);
    AddMesh(engine, "Mirrored", render::Primitives::Cube(), kMirroredAt, {-1, 1, 1}, kCubeColour);
    AddMesh(engine, "Sphere", render::Primitives::Sphere(), {-2.5f, 0.5f, 1.5f}, Vec3(1),
            Vec4(0.2f, 0.5f, 0.9f, 1));
    // White, under a blue picture: blue only if the picture is sampled.
    AddMesh(engine, "Cylinder", render::Primitives::Cylinder(), kCylinderAt, Vec3(1), Vec4(1))
        .material()
        ->mainTexture = std::make_shared<ui::Texture2D>(1, 1, std::vector<uint8_t>{50, 80, 230, 255});
    AddSkinnedCube(engine);
    AddMesh(engine, "Glass", render::Primitives::Cube(), kGlassAt, Vec3(0.8f),
            Vec4(0.9f, 0.05f, 0.05f, 0.5f));
    AddMesh(engine, "Flat map", render::Primitives::Cube(), kFlatMappedAt, Vec3(1), kCubeColour)
        .material()
        ->normalMap = std::make_shared<ui::Texture2D>(1, 1, std::vector<uint8_t>{128, 128, 255, 255});
    AddMesh(engine, "Leaning map", render::Primitives::Cube(), kLeaningMappedAt, Vec3(1), kCubeColour)
        .material()
        ->normalMap = std::make_shared<ui::Texture2D>(1, 1, std::vector<uint8_t>{255, 128, 128, 255});
    AddMesh(engine, "Mover", render::Primitives::Cube(), kMoverAt, Vec3(1), kCubeColour);
    auto& sun = engine.CreateGameObject("Sun");
    sun.transform().SetLocalEulerAngles(kLightAngles);
    sun.AddComponent<render::Light>();
    auto& backdrop = engine.CreateGameObject("Backdrop");
    backdrop.AddComponent<ui::Canvas>().renderMode = ui::Canvas::kScreenSpaceCamera;
    auto& panel = engine.CreateGameObject("Panel", &backdrop.transform());
    auto& rect = panel.AddComponent<ui::RectTransform>();
    rect.anchoredPosition = {-400.0f, 200.0f};
    rect.sizeDelta = {200.0f, 100.0f};
    auto& image = panel.AddComponent<ui::Image>();
    image.type = ui::ImageType::Filled;
    image.color = kPanelColour;
    auto& eye = engine.CreateGameObject("Camera");
    eye.transform().localPosition = {0, 3, -7};
    eye.transform().SetLocalEulerAngles({glm::degrees(std::atan2(2.5f, 7.0f)), 0, 0});
    return {&eye.AddComponent<render::Camera>()};
}

// The test `test` of this program run again in a window, with `work` for the child.
std::optional<testing_support::ProcessResult> RunChild(const std::string& test, const std::string& work,
                                                       std::string& whyNot) {
    const testing_support::ScopedEnv child(kChildVariable, work);
    return testing_support::RunWindowed({"/proc/self/exe", "--gtest_filter=" + test}, whyNot);
}

// The child: a few frames of the scene through the window front end, the first at the other
// quality level (the game may change it at any time), the last one written out.
int DrawSceneTo(int quality, const std::string& path) {
    services::StdLogSink log;
    services::ServiceSet set{&log};
    const services::ScopedServices scope(set);
    desktop::WindowConfig config;
    config.screenshotPath = path;
    config.screenshotFrame = 3;
    config.debugLines = true;
    std::string error;
    auto window = desktop::WindowFrontEnd::Open("Pounce scene", config, error);
    if (!window) {
        services::LogError("no window: " + error);
        return 1;
    }
    window->Start();
    engine::Engine engine;
    BuildScene(engine);
    engine.SetRenderPass([&] { window->DrawFrame(engine, {}); });
    engine::Transform& mover = engine.Find("Mover")->transform();
    for (int frame = 0; frame < config.screenshotFrame; ++frame) {
        render::QualitySettings::SetQualityLevel(frame == 0 ? 5 - quality : quality);
        mover.localPosition =
            kMoverAt - Vec3(0.0f, 0.0f, static_cast<float>(config.screenshotFrame - 1 - frame));
        window->PollEvents([](desktop::FrontEndEvent) {});
        render::DebugLines::Add(kLineFrom, kLineTo, {1, 0, 0, 1});
        engine.Step(1.0 / 60.0);
        window->PresentFrame();
    }
    services::LogInfo(std::string("smoothed: ") + (window->renderStats().smoothedEdges ? "yes" : "no"));
    services::LogInfo(std::string("still shadows kept: ") +
                      (window->renderStats().stillShadowsKept ? "yes" : "no"));
    engine.SetRenderPass(nullptr);
    return 0;
}

// Pixels from the top left, as the PNG stores them.
struct Pixel {
    int x;
    int y;
};

Pixel Project(const render::Camera& camera, const Vec3& world) {
    const Vec4 clip = camera.projectionMatrix() * camera.worldToCameraMatrix() * Vec4(world, 1.0f);
    const float x = clip.x / clip.w;
    const float y = clip.y / clip.w;
    return {static_cast<int>((x + 1.0f) * 0.5f * kWidth), static_cast<int>((1.0f - y) * 0.5f * kHeight)};
}

class Picture {
  public:
    explicit Picture(services::DecodedImage image) : image_(std::move(image)) {}
    Vec3 At(Pixel p) const {
        const std::size_t i = (static_cast<std::size_t>(p.y) * image_.width + p.x) * 4;
        return Vec3(image_.rgba[i], image_.rgba[i + 1], image_.rgba[i + 2]) / 255.0f;
    }
    bool Uniform() const {
        for (std::size_t i = 4; i < image_.rgba.size(); i += 4)
            if (std::memcmp(&image_.rgba[i], &image_.rgba[0], 3) != 0) return false;
        return true;
    }
    const services::DecodedImage& image() const { return image_; }

  private:
    services::DecodedImage image_;
};

float Brightness(const Vec3& c) {
    return (c.r + c.g + c.b) / 3.0f;
}

// The cube's face toward the camera as the shader lights it: wrapped Lambert from the light
// plus the ambient colour, in linear light, shown as sRGB.
Vec3 LitFaceColour() {
    const Vec3 toLight = -(engine::QuatFromEuler(kLightAngles) * Vec3(0, 0, 1));
    const float diffuse = (glm::dot(Vec3(0, 0, -1), toLight) + 0.3f) / 1.3f;
    const Vec3 ambient = glm::pow(render::RenderSettings{}.ambientLight, Vec3(2.2f));
    return glm::pow(Vec3(kCubeColour) * (ambient + diffuse), Vec3(1.0f / 2.2f));
}

// At quality 2 the scene draws straight into the window, at 3 into a picture whose edges are
// smoothed on the way to the window.
class SceneRendererTest : public testing::TestWithParam<int> {};

TEST_P(SceneRendererTest, DrawsTheLitShadowedFoggedSceneUnderItsSky) {
    if (const char* path = std::getenv(kChildVariable)) {
        // The child's whole work; its exit ends the test program before anything else runs.
        std::exit(DrawSceneTo(GetParam(), path));
    }
    testing_support::TempDir dir;
    const std::string shot = dir.File("scene.png");
    std::string whyNot;
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const auto result = RunChild(std::string(test->test_suite_name()) + "." + test->name(), shot, whyNot);
    if (!result) GTEST_SKIP() << "no display with a GL 3.3 core context here: " << whyNot;
    ASSERT_EQ(result->exitCode, 0) << result->out << result->err;
    EXPECT_EQ(result->out.find("render:"), std::string::npos) << "no renderer complaint: " << result->out;
    EXPECT_NE(result->out.find(GetParam() == 3 ? "smoothed: yes" : "smoothed: no"), std::string::npos)
        << result->out;

    const auto decoded = services::DecodeImage(testing_support::ReadFile(shot));
    ASSERT_TRUE(std::holds_alternative<services::DecodedImage>(decoded)) << result->out << result->err;
    const Picture picture(std::get<services::DecodedImage>(decoded));
    ASSERT_EQ(picture.image().width, static_cast<uint32_t>(kWidth));
    ASSERT_FALSE(picture.Uniform());

    // The same camera, headless, says where everything is in the picture.
    engine::Engine engine;
    const TestScene scene = BuildScene(engine);
    scene.camera->SetPixelSize(kWidth, kHeight);

    const Vec3 expected = LitFaceColour();
    const Vec3 face = picture.At({kWidth / 2, kHeight / 2});
    const Vec3 mirroredFace = picture.At(Project(*scene.camera, kMirroredAt - Vec3(0.0f, 0.0f, 0.5f)));
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(face[c], expected[c], 0.06f) << "channel " << c << " of the cube's lit face";
        EXPECT_NEAR(mirroredFace[c], expected[c], 0.06f) << "channel " << c << " of the mirrored cube's face";
    }

    // A floor point whose way to the light crosses the cube, and one in the open beside it.
    const Vec3 shadowed = picture.At(Project(*scene.camera, {0.9f, 0.0f, 0.3f}));
    const Vec3 open = picture.At(Project(*scene.camera, {-2.0f, 0.0f, -1.0f}));
    EXPECT_LT(Brightness(shadowed), Brightness(open) * 0.75f) << "the cube's shadow on the floor";
    // Nothing but the mover moved in the last frame, which kept the rest's shadows from the one
    // before and drew the mover's where it now stands.
    EXPECT_NE(result->out.find("still shadows kept: yes"), std::string::npos) << result->out;
    const Vec3 moverShadow = picture.At(Project(*scene.camera, kMoverAt + kShadowOffset));
    const Vec3 moverLastShadow = picture.At(Project(*scene.camera, kMoverAt + kShadowOffset - Vec3(0, 0, 1)));
    EXPECT_LT(Brightness(moverShadow), Brightness(open) * 0.75f) << "the moving cube's shadow";
    EXPECT_GT(Brightness(moverLastShadow), Brightness(open) * 0.9f) << "where it fell the frame before";

    // Past the fog's end the floor is the fog colour; the sky above is a deeper blue.
    const Vec3 fogged = picture.At(Project(*scene.camera, {0.0f, 0.0f, 170.0f}));
    const Vec3 fog = render::RenderSettings{}.fogColor;
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(fogged[c], fog[c], 0.03f) << "channel " << c << " of the fogged floor";
    const Vec3 zenith = picture.At({kWidth / 2, 2});
    EXPECT_LT(zenith.r, fog.r - 0.04f) << "the sky at the top";
    EXPECT_GT(zenith.b, zenith.r + 0.3f) << "the sky at the top";

    // The skinned cube where its bone put it, lit on the face toward the camera.
    const Vec3 skinned = picture.At(Project(*scene.camera, kSkinnedAt - Vec3(0.0f, 0.0f, 0.5f)));
    EXPECT_GT(skinned.r, skinned.g + 0.3f) << "the skinned cube";
    EXPECT_GT(skinned.b, skinned.g + 0.3f) << "the skinned cube";

    // The cylinder in its picture's colour, on the side toward the camera.
    const Vec3 cylinder = picture.At(Project(*scene.camera, kCylinderAt - Vec3(0.0f, 0.0f, 0.5f)));
    EXPECT_GT(cylinder.b, cylinder.r + 0.25f) << "the textured cylinder";
    EXPECT_GT(cylinder.b, cylinder.g + 0.15f) << "the textured cylinder";

    // The sky through the glass, and the glass over it.
    const Vec3 glass = picture.At(Project(*scene.camera, kGlassAt - Vec3(0.0f, 0.0f, 0.4f)));
    const Vec3 skyBeside = picture.At(Project(*scene.camera, kGlassAt + Vec3(1.5f, 0.0f, 0.0f)));
    EXPECT_GT(glass.r, skyBeside.r + 0.08f) << "the glass's red";
    EXPECT_GT(glass.b, 0.3f) << "the sky's blue through the glass";
    EXPECT_LT(glass.b, skyBeside.b - 0.15f) << "the glass over the sky";

    // A flat normal map lights a face as none does; one leaning along the face lights it otherwise.
    const Vec3 flatMapped = picture.At(Project(*scene.camera, kFlatMappedAt - Vec3(0.0f, 0.0f, 0.5f)));
    const Vec3 leaningMapped = picture.At(Project(*scene.camera, kLeaningMappedAt - Vec3(0.0f, 0.0f, 0.5f)));
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(flatMapped[c], expected[c], 0.06f) << "channel " << c << " of the flat-mapped face";
    EXPECT_GT(std::abs(Brightness(leaningMapped) - Brightness(expected)), 0.08f) << "the leaning-mapped face";

    // The debug line, unlit, over the scene: a red pixel in the column where it crosses.
    const Pixel onLine = Project(*scene.camera, (kLineFrom + kLineTo) * 0.5f);
    bool red = false;
    for (int dy = -2; dy <= 2; ++dy) {
        const Vec3 c = picture.At({onLine.x, onLine.y + dy});
        red = red || (c.r > 0.8f && c.g < 0.3f && c.b < 0.3f);
    }
    EXPECT_TRUE(red) << "the debug line";

    // The panel covers the sky, and the floor covers the panel.
    const Vec3 overSky = picture.At({240, 120});
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(overSky[c], kPanelColour[c], 0.02f) << "channel " << c << " of the panel over the sky";
    const Vec3 underFloor = picture.At({240, 200});
    EXPECT_GT(std::abs(underFloor.b - kPanelColour.b), 0.3f) << "the floor in front of the panel";
}

INSTANTIATE_TEST_SUITE_P(Quality, SceneRendererTest, testing::Values(2, 3));

// The child: a shader that does not compile and a program that does not link, on the window's
// context.
int BuildBrokenPrograms() {
    services::StdLogSink log;
    services::ServiceSet set{&log};
    const services::ScopedServices scope(set);
    std::string error;
    auto window = desktop::WindowFrontEnd::Open("Pounce shaders", {}, error);
    if (!window) {
        services::LogError("no window: " + error);
        return 1;
    }
    window->Start();
    const std::string version = "#version 330 core\n";
    const desktop::GlProgram broken("broken", version + "void main() { gl_Position = nonsense; }",
                                    version + "out vec4 c; void main() { c = vec4(1.0); }");
    // Each stage compiles, but the fragment stage has no main().
    const desktop::GlProgram unlinked("unlinked", version + "void main() { gl_Position = vec4(0.0); }",
                                      version + "out vec4 c; void Paint() { c = vec4(1.0); }");
    const desktop::GlProgram fine("fine", version + "void main() { gl_Position = vec4(0.0); }",
                                  version + "out vec4 c; void main() { c = vec4(1.0); }");
    services::LogInfo(std::string("valid: ") + (broken.valid() ? "broken " : "") +
                      (unlinked.valid() ? "unlinked " : "") + (fine.valid() ? "fine" : ""));
    return 0;
}

TEST(GlProgramTest, AStageThatDoesNotCompileOrAProgramThatDoesNotLinkIsOneLineAndNoProgram) {
    if (std::getenv(kChildVariable) != nullptr) std::exit(BuildBrokenPrograms());
    std::string whyNot;
    const auto result = RunChild("GlProgramTest.*", "programs", whyNot);
    if (!result) GTEST_SKIP() << "no display with a GL 3.3 core context here: " << whyNot;
    ASSERT_EQ(result->exitCode, 0) << result->out << result->err;
    std::vector<std::string> complaints;
    for (const std::string& line : testing_support::Lines(result->err + result->out))
        if (line.starts_with("render: ")) complaints.push_back(line.substr(0, line.find(':', 8)));
    EXPECT_EQ(complaints, (std::vector<std::string>{"render: the vertex shader of 'broken' does not compile",
                                                    "render: the program 'unlinked' does not link"}))
        << result->out << result->err;
    EXPECT_NE(result->out.find("valid: fine"), std::string::npos) << result->out;
}

}  // namespace
