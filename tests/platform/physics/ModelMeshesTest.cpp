// A loaded model's meshes become the triangles MeshColliders name, by model path and mesh name.
#include "platform/physics/ModelMeshes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ModelMeshesTest, EachMeshIsNamedByItsModelAndItsNameOrIndex) {
    assets::Model model;
    model.name = "props/crate.glb";
    render::Mesh named;
    named.name = "lid";
    named.positions = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};
    named.indices = {0, 1, 2};
    render::Mesh unnamed;
    unnamed.positions = {{0, 0, 0}, {0, 0, 1}, {3, 0, 0}};
    unnamed.indices = {2, 1, 0};
    model.meshes = {named, unnamed};

    physics::MeshLibrary library;
    physics::AddModelMeshes(model, library);
    const auto lid = library.Find("props/crate.glb#lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->vertices, named.positions);
    EXPECT_EQ(lid->indices, named.indices);
    const auto second = library.Find("props/crate.glb#1");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->indices, unnamed.indices);
}

}  // namespace
