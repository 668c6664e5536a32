// A mesh's bounds follow its positions.
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

namespace {

TEST(MeshTest, BoundsCoverEveryPositionAndAnEmptyMeshSitsAtTheOrigin) {
    render::Mesh mesh;
    mesh.positions = {{1, -2, 3}, {-4, 5, 0.5f}, {2, 0, -6}};
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.boundsMin, engine::Vec3(-4, -2, -6));
    EXPECT_EQ(mesh.boundsMax, engine::Vec3(2, 5, 3));
    mesh.positions.clear();
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.boundsMin, engine::Vec3(0.0f));
    EXPECT_EQ(mesh.boundsMax, engine::Vec3(0.0f));
}

}  // namespace
