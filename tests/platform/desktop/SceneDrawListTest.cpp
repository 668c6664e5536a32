// What a frame draws of the scene, worked out without GL: copies of one mesh and material become
// one instanced batch, what is out of view or past the draw distance is left out, the shadow map
// gathers its casters by mesh alone, and skinned meshes draw their joint palettes. Also the shadow
// box around the view, and the checks a mesh passes before it is uploaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/desktop/MeshCache.h"
#include "platform/desktop/SceneDrawList.h"
#include "platform/desktop/ShadowBox.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace {

using desktop::SceneDrawList;
using engine::Vec3;

class SceneDrawListTest : public testing::Test {
  protected:
    SceneDrawListTest() : serviceSet_{.log = &log_}, scope_(serviceSet_) {
        // At the origin looking along +Z, as the engine's cameras do.
        camera_ = &engine_.CreateGameObject("Camera").AddComponent<render::Camera>();
    }
    ~SceneDrawListTest() override { render::QualitySettings::SetQualityLevel(3); }

    template <class R = render::MeshRenderer>
    R& Place(const std::shared_ptr<const render::Mesh>& mesh,
             std::vector<std::shared_ptr<render::Material>> materials, Vec3 position) {
        auto& object = engine_.CreateGameObject("Thing");
        object.transform().localPosition = position;
        auto& renderer = object.AddComponent<R>();
        renderer.mesh = mesh;
        renderer.materials = std::move(materials);
        return renderer;
    }

    desktop::SceneView View(bool shadows = false) const {
        desktop::SceneView view;
        view.viewProjection = camera_->projectionMatrix() * camera_->worldToCameraMatrix();
        view.cameraPosition = camera_->transform().position();
        view.drawDistance = render::QualitySettings::drawDistance();
        // A light shining straight down over the whole test area.
        if (shadows) {
            view.shadowViewProjection =
                desktop::ShadowBox::Fit(desktop::ShadowCamera::Of(*camera_), {0, -1, 0}, 1024);
        }
        return view;
    }

    std::size_t InstancesDrawn() const {
        std::size_t total = 0;
        for (const auto& batch : list_.batches())
            total += batch.instanceCount;
        return total;
    }

    services::CaptureLogSink log_;
    services::ServiceSet serviceSet_;
    services::ScopedServices scope_;
    engine::Engine engine_;
    render::Camera* camera_ = nullptr;
    SceneDrawList list_;
    std::shared_ptr<const render::Mesh> crate_ =
        std::make_shared<const render::Mesh>(render::Primitives::Cube());
    std::shared_ptr<const render::Mesh> rock_ =
        std::make_shared<const render::Mesh>(render::Primitives::Sphere());
    std::shared_ptr<render::Material> wood_ = std::make_shared<render::Material>();
    std::shared_ptr<render::Material> stone_ = std::make_shared<render::Material>();
};

TEST_F(SceneDrawListTest, CopiesOfOneMeshAndMaterialAreOneInstancedBatch) {
    for (int i = 0; i < 500; ++i)
        Place(crate_, {wood_},
              {static_cast<float>(i % 20) - 10.0f, 0.0f, 10.0f + static_cast<float>(i / 20)});
    list_.Build(engine_, View());
    ASSERT_EQ(list_.batches().size(), 1u);
    EXPECT_EQ(list_.batches()[0].instanceCount, 500u);
    EXPECT_EQ(list_.renderersDrawn(), 500u);
    // Each copy keeps its own place.
    EXPECT_EQ(Vec3(list_.instances()[list_.batches()[0].firstInstance][3]).y, 0.0f);
}

TEST_F(SceneDrawListTest, BatchesSplitByMeshAndMaterialAndEachIsBoundOnce) {
    // Interleaved in the scene: the sort brings each kind together.
    for (int i = 0; i < 6; ++i) {
        Place(crate_, {wood_}, {0, 0, 10.0f + i});
        Place(crate_, {stone_}, {1, 0, 10.0f + i});
        Place(rock_, {stone_}, {2, 0, 10.0f + i});
    }
    list_.Build(engine_, View());
    ASSERT_EQ(list_.batches().size(), 3u);
    for (const auto& batch : list_.batches())
        EXPECT_EQ(batch.instanceCount, 6u);
    std::vector<std::pair<const render::Mesh*, const render::Material*>> kinds;
    for (const auto& batch : list_.batches())
        kinds.emplace_back(batch.renderer->mesh.get(), batch.material);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(std::unique(kinds.begin(), kinds.end()), kinds.end()) << "a kind drawn in two batches";
    // The instances of a batch are its own run of the buffer.
    uint32_t next = 0;
    for (const auto& batch : list_.batches()) {
        EXPECT_EQ(batch.firstInstance, next);
        next += batch.instanceCount;
    }
}

// The opaque static batches draw nearest first (by each one's nearest copy), so what stands in front
// hides what is behind before it is shaded; a batch's copies stay one run.
TEST_F(SceneDrawListTest, OpaqueBatchesDrawNearestFirst) {
    Place(crate_, {wood_}, {0, 0, 40});
    Place(rock_, {stone_}, {1, 0, 25});
    Place(crate_, {stone_}, {0, 0, 60});
    Place(crate_, {wood_}, {2, 0, 8});
    Place(rock_, {stone_}, {-1, 0, 90});
    list_.Build(engine_, View());
    std::vector<std::pair<const render::Mesh*, const render::Material*>> order;
    for (const auto& batch : list_.batches())
        order.emplace_back(batch.renderer->mesh.get(), batch.material);
    const std::vector<std::pair<const render::Mesh*, const render::Material*>> expected = {
        {crate_.get(), wood_.get()}, {rock_.get(), stone_.get()}, {crate_.get(), stone_.get()}};
    EXPECT_EQ(order, expected);
    ASSERT_EQ(list_.batches().size(), 3u);
    EXPECT_EQ(list_.batches()[0].instanceCount, 2u);
    EXPECT_EQ(list_.batches()[1].instanceCount, 2u);
}

// A negative scale turns the triangles' winding over: those copies are drawn apart, flagged.
TEST_F(SceneDrawListTest, MirroredCopiesBatchApart) {
    Place(crate_, {wood_}, {0, 0, 10});
    Place(crate_, {wood_}, {1, 0, 10});
    Place(crate_, {wood_}, {2, 0, 10}).transform().localScale = {-1, 1, 1};
    Place(crate_, {wood_}, {3, 0, 10}).transform().localScale = {-1, -1, 1};  // mirrored twice: not
    list_.Build(engine_, View());
    ASSERT_EQ(list_.batches().size(), 2u);
    std::vector<std::pair<bool, uint32_t>> drawn;
    for (const auto& batch : list_.batches())
        drawn.emplace_back(batch.mirrored, batch.instanceCount);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::pair<bool, uint32_t>>{{false, 3}, {true, 1}}));
}

TEST_F(SceneDrawListTest, EachSubmeshDrawsWithTheMaterialOfItsSlot) {
    render::Mesh twoParts = render::Primitives::Cube();
    twoParts.submeshes = {{0, 18}, {18, 18}};
    const auto mesh = std::make_shared<const render::Mesh>(std::move(twoParts));
    Place(mesh, {wood_, stone_}, {0, 0, 5});
    // A slot without a material draws plain white.
    Place(mesh, {wood_}, {1, 0, 5});
    list_.Build(engine_, View());
    std::vector<std::tuple<uint32_t, const render::Material*, uint32_t>> drawn;
    for (const auto& batch : list_.batches())
        drawn.emplace_back(batch.submesh, batch.material, batch.instanceCount);
    std::sort(drawn.begin(), drawn.end());
    std::vector<std::tuple<uint32_t, const render::Material*, uint32_t>> expected = {
        {0, wood_.get(), 2}, {1, nullptr, 1}, {1, stone_.get(), 1}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn, expected);
}

// A see-through submesh (its material's alpha, its picture's or its vertex colours') draws after the opaque
// ones, one copy a batch, farthest first whatever the scene's order, and casts no shadow; an opaque submesh
// of the same mesh stays with the opaque batches.
TEST_F(SceneDrawListTest, SeeThroughSubmeshesDrawFarthestFirstAndCastNoShadow) {
    auto glass = std::make_shared<render::Material>();
    glass->color.a = 0.5f;
    auto lace = std::make_shared<render::Material>();
    lace->mainTexture =
        std::make_shared<ui::Texture2D>(2, 1, std::vector<uint8_t>{9, 9, 9, 255, 9, 9, 9, 40});
    auto opaquePicture = std::make_shared<render::Material>();
    opaquePicture->mainTexture = std::make_shared<ui::Texture2D>(1, 1, std::vector<uint8_t>{9, 9, 9, 255});
    render::Mesh twoParts = render::Primitives::Cube();
    twoParts.submeshes = {{0, 18}, {18, 18}};
    const auto window = std::make_shared<const render::Mesh>(std::move(twoParts));
    render::Mesh misty = render::Primitives::Sphere();
    misty.colors.assign(misty.positions.size(), {1, 1, 1, 1});
    misty.colors[3].a = 0.6f;
    const auto puff = std::make_shared<const render::Mesh>(std::move(misty));
    // In the scene: nearest, farthest, middle; a window with an opaque frame at 12 m.
    Place(crate_, {glass}, {0, 0, 6});
    Place(crate_, {lace}, {0, 0, 30});
    Place(rock_, {glass}, {0, 0, 18});
    Place(window, {wood_, glass}, {1, 0, 12});
    Place(crate_, {opaquePicture}, {2, 0, 9});
    Place(puff, {wood_}, {0, 0, 24});
    list_.Build(engine_, View(true));

    std::vector<float> order;
    for (const auto& batch : list_.seeThroughBatches()) {
        EXPECT_EQ(batch.instanceCount, 1u);
        ASSERT_NE(batch.material, nullptr);
        EXPECT_NE(batch.material, opaquePicture.get());
        order.push_back(Vec3(list_.instances()[batch.firstInstance][3]).z);
    }
    EXPECT_EQ(order, (std::vector<float>{30, 24, 18, 12, 6}));
    std::vector<std::pair<const render::Mesh*, const render::Material*>> opaque;
    for (const auto& batch : list_.batches())
        opaque.emplace_back(batch.renderer->mesh.get(), batch.material);
    std::sort(opaque.begin(), opaque.end());
    std::vector<std::pair<const render::Mesh*, const render::Material*>> expected = {
        {window.get(), wood_.get()}, {crate_.get(), opaquePicture.get()}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(opaque, expected);
    std::size_t casters = 0;
    for (const auto& batch : list_.stillShadowBatches())
        casters += batch.instanceCount;
    EXPECT_EQ(casters, 2u) << "the window's frame and the opaque crate";

    // Turned around, the order turns with the camera.
    camera_->transform().localPosition = {0, 0, 40};
    camera_->transform().SetLocalEulerAngles({0, 180, 0});
    list_.Build(engine_, View());
    order.clear();
    for (const auto& batch : list_.seeThroughBatches())
        order.push_back(Vec3(list_.instances()[batch.firstInstance][3]).z);
    EXPECT_EQ(order, (std::vector<float>{6, 12, 18, 24, 30}));
}

TEST_F(SceneDrawListTest, LeavesOutWhatIsOutOfViewPastTheDrawDistanceOrNotShown) {
    struct Case {
        const char* what;
        Vec3 position;
        int quality;
        bool drawn;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 3, true},
        {"behind the camera", {0, 0, -10}, 3, false},
        {"far to the side", {60, 0, 10}, 3, false},
        {"at 200 m, quality 3 (300 m)", {0, 0, 200}, 3, true},
        {"at 200 m, quality 2 (150 m)", {0, 0, 200}, 2, false},
        {"past the camera's far plane", {0, 0, 1200}, 3, false},
    };
    for (const Case& c : cases) {
        render::QualitySettings::SetQualityLevel(c.quality);
        auto& renderer = Place(crate_, {wood_}, c.position);
        list_.Build(engine_, View());
        EXPECT_EQ(InstancesDrawn(), c.drawn ? 1u : 0u) << c.what;
        EXPECT_EQ(list_.renderersCulled(), c.drawn ? 0u : 1u) << c.what;
        engine_.Destroy(renderer.gameObject());
        engine_.Step(0.0);
    }

    auto& disabled = Place(crate_, {wood_}, {0, 0, 10});
    disabled.SetEnabled(false);
    Place(crate_, {wood_}, {0, 0, 10}).gameObject().SetActive(false);
    Place(nullptr, {wood_}, {0, 0, 10});
    list_.Build(engine_, View());
    EXPECT_TRUE(list_.batches().empty());
}

TEST_F(SceneDrawListTest, TheShadowMapGathersCastersByMeshAlone) {
    Place(crate_, {wood_}, {0, 0, 10});
    Place(crate_, {stone_}, {1, 0, 10});
    Place(rock_, {stone_}, {2, 0, 10}).castShadows = false;
    // Behind the camera: not seen, but it throws its shadow into the view.
    Place(crate_, {wood_}, {0, 0, -3});
    list_.Build(engine_, View(true));
    EXPECT_EQ(list_.batches().size(), 3u);
    // New casters stand still until they move.
    EXPECT_TRUE(list_.movingShadowBatches().empty());
    ASSERT_EQ(list_.stillShadowBatches().size(), 1u);
    EXPECT_EQ(list_.stillShadowBatches()[0].renderer->mesh, crate_);
    EXPECT_EQ(list_.stillShadowBatches()[0].instanceCount, 3u);

    list_.Build(engine_, View(false));
    EXPECT_FALSE(list_.HasShadowCasters()) << "no light, no shadow map";
}

// The still casters' depth may be kept from frame to frame only while nothing in it changes: a
// caster that moves leaves the still set for the moving one (a change), comes back once it stands
// again (another), and a skinned caster is always moving. Each step is one frame.
TEST_F(SceneDrawListTest, CastersThatMoveAreDrawnApartAndChangeTheStillDepthOnlyAsTheyStartAndStop) {
    auto& first = Place(crate_, {wood_}, {0, 0, 10});
    Place(crate_, {wood_}, {1, 0, 10});
    Place(rock_, {stone_}, {2, 0, 10});
    auto skinnedMesh = std::make_shared<render::Mesh>(render::Primitives::Cube());
    skinnedMesh->joints.assign(skinnedMesh->positions.size(), {0, 0, 0, 0});
    skinnedMesh->weights.assign(skinnedMesh->positions.size(), {1, 0, 0, 0});
    auto& skinned = Place<render::SkinnedMeshRenderer>(skinnedMesh, {wood_}, {3, 0, 10});
    skinned.bones = {&skinned.transform()};

    struct Step {
        const char* what;
        Vec3 firstAt;
        Vec3 cameraAt;
        bool changed;
        std::size_t stillCrates;
        std::size_t movingInstances;  // the skinned cube's and any crate's
    };
    const Step steps[] = {
        {"the first frame", {0, 0, 10}, {0.3f, 0, 0}, true, 2, 1},
        {"nothing moved", {0, 0, 10}, {0.3f, 0, 0}, false, 2, 1},
        {"a crate moves", {0, 0.5f, 10}, {0.3f, 0, 0}, true, 1, 2},
        {"and goes on moving", {0, 1, 10}, {0.3f, 0, 0}, false, 1, 2},
        {"then stands", {0, 1, 10}, {0.3f, 0, 0}, true, 2, 1},
        {"the camera moves less than a texel", {0, 1, 10}, {0.3001f, 0, 0}, false, 2, 1},
        {"the camera moves a metre, within a step of the light's box", {0, 1, 10}, {1.3f, 0, 0}, false, 2, 1},
        {"the camera moves 12 m: the light's box with it", {0, 1, 10}, {13.3f, 0, 0}, true, 2, 1},
    };
    for (const Step& step : steps) {
        first.transform().localPosition = step.firstAt;
        camera_->transform().localPosition = step.cameraAt;
        list_.Build(engine_, View(true));
        EXPECT_EQ(list_.stillShadowsChanged(), step.changed) << step.what;
        std::size_t stillCrates = 0;
        for (const auto& batch : list_.stillShadowBatches()) {
            EXPECT_FALSE(batch.skinned) << step.what;
            if (batch.renderer->mesh == crate_) stillCrates += batch.instanceCount;
        }
        EXPECT_EQ(stillCrates, step.stillCrates) << step.what;
        std::size_t moving = 0;
        for (const auto& batch : list_.movingShadowBatches())
            moving += batch.instanceCount;
        EXPECT_EQ(moving, step.movingInstances) << step.what;
    }
}

// The shadow map is drawn again only where the moving casters fall: the square around them in
// the light's view, none without any, wherever the still ones stand.
TEST_F(SceneDrawListTest, TheMovingCastersAreaHoldsThemAndNoMore) {
    auto& mover = Place(crate_, {wood_}, {2, 0, 10});
    Place(crate_, {wood_}, {-6, 0, 20});
    list_.Build(engine_, View(true));
    EXPECT_FALSE(list_.movingShadowArea()) << "nothing moved yet";
    mover.transform().localPosition = {3, 0, 12};
    const desktop::SceneView view = View(true);
    list_.Build(engine_, view);
    ASSERT_TRUE(list_.movingShadowArea());
    const auto& area = *list_.movingShadowArea();
    const auto clip = [&view](Vec3 world) {
        return engine::Vec2(*view.shadowViewProjection * engine::Vec4(world, 1));
    };
    // The cube is a metre across: every corner of it inside, the still crate and the cube's last
    // place outside.
    for (const Vec3 corner : {Vec3(2.5f, -0.5f, 11.5f), Vec3(3.5f, 0.5f, 12.5f), Vec3(2.5f, 0.5f, 12.5f)}) {
        const engine::Vec2 at = clip(corner);
        EXPECT_TRUE(at.x >= area.min.x && at.x <= area.max.x && at.y >= area.min.y && at.y <= area.max.y);
    }
    for (const Vec3 outside : {Vec3(-6, 0, 20), Vec3(2, 0, 10)}) {
        const engine::Vec2 at = clip(outside);
        EXPECT_FALSE(at.x >= area.min.x && at.x <= area.max.x && at.y >= area.min.y && at.y <= area.max.y);
    }
    // A metre's cube is a metre's square straight under the light, give or take nothing.
    const float metre = clip(Vec3(1, 0, 0)).x - clip(Vec3(0, 0, 0)).x;
    EXPECT_NEAR(area.max.x - area.min.x, std::abs(metre), 1e-4f);
}

TEST_F(SceneDrawListTest, SkinnedMeshesDrawTheirPaletteOrTheirBindPoseAtTheirObject) {
    auto skinnedMesh = std::make_shared<render::Mesh>(render::Primitives::Cube());
    skinnedMesh->joints.assign(skinnedMesh->positions.size(), {0, 1, 0, 0});
    skinnedMesh->weights.assign(skinnedMesh->positions.size(), {0.5f, 0.5f, 0, 0});
    const std::shared_ptr<const render::Mesh> mesh = skinnedMesh;
    std::vector<engine::Transform*> bones;
    for (int i = 0; i < 70; ++i) {
        auto& bone = engine_.CreateGameObject("Bone" + std::to_string(i)).transform();
        bone.localPosition = {0, 0, 8};
        bones.push_back(&bone);
    }

    auto& posed = Place<render::SkinnedMeshRenderer>(mesh, {wood_}, {0, 0, -50});  // the bones place it
    posed.bones.assign(bones.begin(), bones.begin() + 2);
    auto& again = Place<render::SkinnedMeshRenderer>(mesh, {wood_}, {0, 0, -50});
    again.bones.assign(bones.begin(), bones.begin() + 3);
    Place<render::SkinnedMeshRenderer>(mesh, {wood_}, {0, 0, 10});  // no bones: at its object
    auto& tooMany = Place<render::SkinnedMeshRenderer>(mesh, {wood_}, {1, 0, 10});
    tooMany.gameObject().SetName("Octopus");
    tooMany.bones = bones;

    for (int frame = 0; frame < 2; ++frame) {
        list_.Build(engine_, View());
        ASSERT_EQ(list_.batches().size(), 3u);
        // Static first: the two drawn at their objects, as one batch; then one per posed renderer.
        EXPECT_FALSE(list_.batches()[0].skinned);
        EXPECT_EQ(list_.batches()[0].instanceCount, 2u);
        std::vector<uint32_t> palettes;
        for (const auto& batch : list_.batches()) {
            if (!batch.skinned) continue;
            EXPECT_EQ(batch.instanceCount, 1u);
            EXPECT_EQ(list_.instances()[batch.firstInstance], engine::Mat4(1.0f));
            EXPECT_EQ(Vec3(list_.joints()[batch.firstJoint][3]), Vec3(0, 0, 8)) << "the bone's place";
            palettes.push_back(batch.jointCount);
        }
        std::sort(palettes.begin(), palettes.end());
        EXPECT_EQ(palettes, (std::vector<uint32_t>{2, 3}));
        EXPECT_EQ(list_.joints().size(), 5u);
    }
    const auto errors = log_.Texts(services::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << "one line, not one a frame";
    EXPECT_EQ(errors[0], "render: 'Octopus' has 70 bones, more than 64; drawn in its bind pose");
}

// Every corner of the camera's view out to the box's reach is inside the light's box, and so is
// a caster standing well back toward the light, wherever the camera stands within the box's step.
TEST(ShadowBoxTest, HoldsTheViewOutToItsReachAndCastersBehindIt) {
    const Vec3 lightDirection = glm::normalize(Vec3(0.4f, -1.0f, 0.3f));
    const float tanY = std::tan(glm::radians(30.0f));
    // Every 1.3 m over a square wider than a step (9.4 m): somewhere the box's centre is half a
    // step from the view's.
    std::vector<Vec3> walked;
    for (int x = -8; x <= 8; ++x)
        for (int z = -8; z <= 8; ++z)
            walked.emplace_back(1.3f * static_cast<float>(x), 2.0f, 1.3f * static_cast<float>(z));
    for (const Vec3& at : walked) {
        const desktop::ShadowCamera eye{at, engine::QuatFromEuler({15, 40, 0}), 60.0f, 16.0f / 9.0f, 0.3f};
        const engine::Mat4 box = desktop::ShadowBox::Fit(eye, lightDirection, 2048);
        const auto inside = [&box](const Vec3& world) {
            const engine::Vec4 clip = box * engine::Vec4(world, 1.0f);
            return std::abs(clip.x) <= 1.0f && std::abs(clip.y) <= 1.0f && std::abs(clip.z) <= 1.0f;
        };
        const float tanX = tanY * eye.aspect;
        for (const float depth : {eye.nearClipPlane, desktop::ShadowBox::kReach}) {
            for (const float sx : {-1.0f, 1.0f}) {
                for (const float sy : {-1.0f, 1.0f}) {
                    const Vec3 corner =
                        eye.position + eye.rotation * (Vec3(sx * tanX, sy * tanY, 1.0f) * depth);
                    ASSERT_TRUE(inside(corner))
                        << depth << " " << sx << " " << sy << " from " << at.x << ", " << at.z;
                }
            }
        }
        const Vec3 middle = eye.position + eye.rotation * Vec3(0, 0, 30);
        ASSERT_TRUE(inside(middle - lightDirection * 80.0f)) << "a caster toward the light";
        ASSERT_FALSE(inside(middle + lightDirection * 200.0f)) << "far below the view";
    }
}

// The box moves in whole texels, so a standing shadow's edge falls on the same texels as the
// camera walks.
TEST(ShadowBoxTest, MovesInWholeTexels) {
    const Vec3 down = glm::normalize(Vec3(0.2f, -1.0f, 0.1f));
    desktop::ShadowCamera eye{{0, 2, 0}, engine::QuatFromEuler({10, 0, 0}), 60.0f, 16.0f / 9.0f, 0.3f};
    const int resolution = 1024;
    const engine::Mat4 before = desktop::ShadowBox::Fit(eye, down, resolution);
    eye.position += Vec3(0.37f, 0.0f, 1.91f);
    const engine::Mat4 after = desktop::ShadowBox::Fit(eye, down, resolution);
    const Vec3 point(5, 0, 12);
    for (int axis = 0; axis < 2; ++axis) {
        const float moved =
            ((after * engine::Vec4(point, 1))[axis] - (before * engine::Vec4(point, 1))[axis]) * 0.5f *
            static_cast<float>(resolution);
        EXPECT_NEAR(moved, std::round(moved), 1e-2f) << "axis " << axis;
    }
}

TEST(MeshCacheTest, RefusesMeshesWhoseStreamsAndIndicesDoNotFit) {
    struct Case {
        const char* what;
        void (*spoil)(render::Mesh&);
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {"a whole cube", [](render::Mesh&) {}, std::nullopt},
        {"normals short", [](render::Mesh& m) { m.normals.pop_back(); },
         "has a vertex stream of another length than its 24 positions"},
        {"joints without weights",
         [](render::Mesh& m) {
             m.joints.assign(m.positions.size(), {0, 0, 0, 0});
         },
         "has a vertex stream of another length than its 24 positions"},
        {"an index past the vertices", [](render::Mesh& m) { m.indices[4] = 24; },
         "has the index 24 past its 24 vertices"},
        {"a broken triangle", [](render::Mesh& m) { m.indices.pop_back(); },
         "has indices that are not whole triangles"},
        {"a submesh past the indices",
         [](render::Mesh& m) {
             m.submeshes = {{30, 9}};
         },
         "has a submesh outside its 36 indices"},
        {"a submesh of part of a triangle",
         [](render::Mesh& m) {
             m.submeshes = {{0, 4}};
         },
         "has a submesh that is not whole triangles"},
    };
    for (const Case& c : cases) {
        render::Mesh mesh = render::Primitives::Cube();
        c.spoil(mesh);
        EXPECT_EQ(desktop::MeshCache::Problem(mesh), c.problem) << c.what;
    }
}

}  // namespace
