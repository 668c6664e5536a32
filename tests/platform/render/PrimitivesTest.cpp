// The meshes made in code: their bounds, and normals that point out of the front faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>
#include <string>

#include "platform/render/Primitives.h"

namespace {

using engine::Vec3;

// One row per primitive. The name is both the trace label and the expected mesh.name, and make is
// called inside the loop so that each mesh is built under its own trace.
struct Case {
    const char* name;
    std::function<render::Mesh()> make;
    Vec3 boundsMin;
    Vec3 boundsMax;
};

TEST(PrimitivesTest, BoundsNormalsAndWindingAgree) {
    const Case cases[] = {
        {"Cube", [] { return render::Primitives::Cube(2.0f); }, Vec3(-1.0f), Vec3(1.0f)},
        {"Plane", [] { return render::Primitives::Plane(10.0f); }, {-5, 0, -5}, {5, 0, 5}},
        {"Sphere", [] { return render::Primitives::Sphere(0.5f); }, Vec3(-0.5f), Vec3(0.5f)},
        {"Cylinder",
         [] { return render::Primitives::Cylinder(0.5f, 2.0f); },
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const render::Mesh mesh = c.make();
        EXPECT_EQ(mesh.name, c.name);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh.boundsMin[axis], c.boundsMin[axis], 1e-4f);
            EXPECT_NEAR(mesh.boundsMax[axis], c.boundsMax[axis], 1e-4f);
        }
        // Fatal checks, because the winding loop below indexes normals by position index and reads
        // indices in threes: a shorter list would be read past its end.
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (const Vec3& n : mesh.normals)
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        // Each face's winding normal agrees with its vertex normals and, the shapes being convex
        // and centred, points away from the centre.
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c3 = mesh.indices[i + 2];
            // Checked before the indices are used as subscripts.
            ASSERT_LT(std::max({a, b, c3}), mesh.positions.size());
            // The cross product points to the side the winding faces, and its length is twice the
            // triangle's area.
            const Vec3 face =
                glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c3] - mesh.positions[a]);
            // A triangle with two corners in one place has a cross product near zero, which has no
            // direction to compare.
            if (glm::length(face) < 1e-8f) continue;  // the sphere's poles
            const Vec3 centroid = (mesh.positions[a] + mesh.positions[b] + mesh.positions[c3]) / 3.0f;
            EXPECT_GT(glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c3]), 0.0f)
                << "triangle " << i / 3;
            // The plane lies at y = 0 through the origin, so its centroids are at right angles to
            // its normal and the dot product would be 0, not positive. The std::string makes this
            // compare text rather than pointers.
            if (std::string(c.name) != "Plane") {
                EXPECT_GT(glm::dot(face, centroid), 0.0f) << "triangle " << i / 3;
            }
        }
    }
}

}  // namespace
