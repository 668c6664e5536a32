// A mesh's bounds follow its positions; its tangents follow its texture coordinates.
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/Primitives.h"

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

// One square in the ground plane (normal up), its texture laid on it in several ways.
TEST(MeshTest, TangentsRunAlongTheTexturesUAndSayWhichWayVRuns) {
    using engine::Vec2;
    using engine::Vec3;
    using engine::Vec4;
    struct Case {
        const char* what;
        std::vector<Vec2> uvs;  // at (0,0,0), (1,0,0), (1,0,1), (0,0,1)
        Vec3 normal;
        Vec4 tangent;
    };
    const Case cases[] = {
        // cross(up, +x) is -z, and v runs along +z: the other side.
        {"u along x, v along z", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 0}, {1, 0, 0, -1}},
        {"v turned over", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, {0, 1, 0}, {1, 0, 0, 1}},
        {"u turned over", {{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {0, 1, 0}, {-1, 0, 0, 1}},
        {"u along z", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 1, 0}, {0, 0, 1, 1}},
        // The tangent leans off the triangle to stay at right angles to a leaning normal.
        {"a leaning normal", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 1, 0}, {0.7071f, -0.7071f, 0, -1}},
        {"a texture squeezed to a point: any direction across the normal",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
         {0, 1, 0},
         {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        render::Mesh mesh;
        mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
        mesh.normals.assign(4, c.normal);
        mesh.uvs = c.uvs;
        mesh.indices = {0, 2, 1, 0, 3, 2};
        const std::vector<Vec4> tangents = mesh.Tangents();
        ASSERT_EQ(tangents.size(), 4u) << c.what;
        for (const Vec4& t : tangents) {
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(t[i], c.tangent[i], 1e-4f) << c.what << ", component " << i;
        }
    }
    render::Mesh bare;
    bare.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    bare.indices = {0, 1, 2};
    EXPECT_TRUE(bare.Tangents().empty()) << "no normals";
}

// On a real primitive, every tangent is a unit vector at right angles to its normal and points
// the way u grows across each of its triangles.
TEST(MeshTest, ACubesTangentsFollowEachFacesTexture) {
    const render::Mesh cube = render::Primitives::Cube();
    const std::vector<engine::Vec4> tangents = cube.Tangents();
    ASSERT_EQ(tangents.size(), cube.positions.size());
    for (std::size_t i = 0; i + 2 < cube.indices.size(); i += 3) {
        const uint32_t a = cube.indices[i], b = cube.indices[i + 1], c = cube.indices[i + 2];
        const engine::Vec3 e1 = cube.positions[b] - cube.positions[a];
        const engine::Vec3 e2 = cube.positions[c] - cube.positions[a];
        const engine::Vec2 d1 = cube.uvs[b] - cube.uvs[a], d2 = cube.uvs[c] - cube.uvs[a];
        const float det = d1.x * d2.y - d2.x * d1.y;
        ASSERT_NE(det, 0.0f);
        const engine::Vec3 u = (e1 * d2.y - e2 * d1.y) / det;
        const engine::Vec3 v = (e2 * d1.x - e1 * d2.x) / det;
        for (const uint32_t corner : {a, b, c}) {
            const engine::Vec3 t(tangents[corner]);
            const engine::Vec3 n = cube.normals[corner];
            EXPECT_NEAR(glm::length(t), 1.0f, 1e-4f);
            EXPECT_NEAR(glm::dot(t, n), 0.0f, 1e-4f);
            EXPECT_GT(glm::dot(t, u), 0.0f) << "vertex " << corner;
            EXPECT_GT(glm::dot(glm::cross(n, t) * tangents[corner].w, v), 0.0f) << "vertex " << corner;
        }
    }
}

}  // namespace
