// Materials on renderers: the first slot is `material`, and a material is shared, not copied.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace {

std::shared_ptr<render::Material> Named(const char* name) {
    auto material = std::make_shared<render::Material>();
    material->name = name;
    return material;
}

template <class R>
class RendererTest : public testing::Test {
  protected:
    RendererTest() : serviceSet{.log = &logSink}, scopedServices(serviceSet) {}

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
    engine::Engine engine;
};

using RendererTypes = testing::Types<render::MeshRenderer, render::SkinnedMeshRenderer>;
TYPED_TEST_SUITE(RendererTest, RendererTypes);

TYPED_TEST(RendererTest, SettingMaterialReplacesTheFirstSlotAndKeepsTheOthers) {
    auto& renderer = this->engine.CreateGameObject("Crate").template AddComponent<TypeParam>();
    renderer.mesh = std::make_shared<const render::Mesh>(render::Primitives::Cube());
    EXPECT_EQ(renderer.material(), nullptr);

    auto wood = Named("Wood");
    renderer.SetMaterial(wood);
    ASSERT_EQ(renderer.materials.size(), 1u);
    EXPECT_EQ(renderer.material(), wood);

    auto trim = Named("Trim");
    renderer.materials.push_back(trim);
    auto steel = Named("Steel");
    renderer.SetMaterial(steel);
    ASSERT_EQ(renderer.materials.size(), 2u);
    EXPECT_EQ(renderer.materials[0], steel);
    EXPECT_EQ(renderer.material(), steel);
    EXPECT_EQ(renderer.materials[1], trim);

    // Shared by reference: a change to the material is seen by every renderer holding it.
    auto& other = this->engine.CreateGameObject("Barrel").template AddComponent<TypeParam>();
    other.SetMaterial(steel);
    steel->color = {1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(other.material()->color, renderer.material()->color);
}

// A joint's matrix carries a vertex from the bind pose to where its bone now stands: with the
// bone moved 2 m up from where it was bound, a vertex at the bind origin lands 2 m up.
TEST(SkinnedMeshRendererTest, JointMatricesFollowTheBonesFromTheirBindPose) {
    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet{.log = &logSink};
    services::ScopedServices scopedServices(serviceSet);
    engine::Engine engine;
    auto& bone = engine.CreateGameObject("Spine").transform();
    bone.localPosition = {0.0f, 3.0f, 0.0f};
    auto& renderer = engine.CreateGameObject("Body").AddComponent<render::SkinnedMeshRenderer>();
    renderer.bones = {&bone, nullptr};
    renderer.inverseBindMatrices = {glm::translate(engine::Mat4(1.0f), engine::Vec3(0.0f, -1.0f, 0.0f))};

    std::vector<engine::Mat4> joints;
    renderer.JointMatrices(joints);
    ASSERT_EQ(joints.size(), 2u);
    const engine::Vec4 vertex = joints[0] * engine::Vec4(0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(vertex.y, 3.0f);
    EXPECT_EQ(joints[1], engine::Mat4(1.0f));  // no bone, no bind matrix: identity
}

}  // namespace
