/*
 * Builds simple shapes by appending vertices and index triples to an empty mesh, then naming it
 * and computing its bounds. Flat faces go through one quad helper, while the round shapes lay out
 * rings of vertices and join neighbours. Corners are duplicated wherever a normal or uv has to
 * differ, so faces stay sharp and textures wrap cleanly. Each shape is returned by value and
 * nothing is shared between calls.
 */
#include "platform/render/Primitives.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace render {
namespace {

using engine::Vec2;
using engine::Vec3;

// Pushes to all three streams together, which keeps them the same length as Mesh requires.
void AddVertex(Mesh& mesh, const Vec3& position, const Vec3& normal, const Vec2& uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
}

// A quad from corner along two edges; front face where normal = cross(u, v).
void AddQuad(Mesh& mesh, const Vec3& corner, const Vec3& u, const Vec3& v) {
    // Taken before the vertices are added, so the indices are right for a mesh that already holds
    // others: the cube's second face starts at 4.
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    // The edges must not be zero or parallel, or the cross product has no length to normalise by.
    const Vec3 normal = glm::normalize(glm::cross(u, v));
    AddVertex(mesh, corner, normal, {0, 0});
    AddVertex(mesh, corner + u, normal, {1, 0});
    AddVertex(mesh, corner + u + v, normal, {1, 1});
    AddVertex(mesh, corner + v, normal, {0, 1});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Call last, because the bounds cover only the positions present at that moment.
void Finish(Mesh& mesh, const char* name) {
    mesh.name = name;
    mesh.RecalculateBounds();
}

}  // namespace

Mesh Primitives::Cube(float size) {
    Mesh mesh;
    const float h = size * 0.5f;
    // Each face: corner, then two edges whose cross product points out of the cube.
    AddQuad(mesh, {h, -h, -h}, {0, size, 0}, {0, 0, size});   // +X
    AddQuad(mesh, {-h, -h, -h}, {0, 0, size}, {0, size, 0});  // -X
    AddQuad(mesh, {-h, h, -h}, {0, 0, size}, {size, 0, 0});   // +Y
    AddQuad(mesh, {-h, -h, -h}, {size, 0, 0}, {0, 0, size});  // -Y
    AddQuad(mesh, {-h, -h, h}, {size, 0, 0}, {0, size, 0});   // +Z
    AddQuad(mesh, {-h, -h, -h}, {0, size, 0}, {size, 0, 0});  // -Z
    Finish(mesh, "Cube");
    return mesh;
}

Mesh Primitives::Plane(float size) {
    Mesh mesh;
    const float h = size * 0.5f;
    // The edges run +Z then +X, because cross(Z, X) is +Y; swapped, the plane would face down.
    AddQuad(mesh, {-h, 0, -h}, {0, 0, size}, {size, 0, 0});
    Finish(mesh, "Plane");
    return mesh;
}

// Both counts are divisors, so they must be at least 1. The defaults give 17 rows of 25 vertices,
// 425 in all.
Mesh Primitives::Sphere(float radius, int segments, int rings) {
    Mesh mesh;
    const float pi = std::numbers::pi_v<float>;
    for (int ring = 0; ring <= rings; ++ring) {
        // Runs from 0 at the top pole (+Y) to pi at the bottom one.
        const float polar = pi * static_cast<float>(ring) / static_cast<float>(rings);
        // The last column repeats the first one's positions with u = 1 instead of 0; sharing them
        // would squeeze the whole texture backwards into the final strip.
        for (int segment = 0; segment <= segments; ++segment) {
            const float azimuth = 2.0f * pi * static_cast<float>(segment) / static_cast<float>(segments);
            const Vec3 normal(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                              std::sin(polar) * std::sin(azimuth));
            AddVertex(mesh, normal * radius, normal,
                      {static_cast<float>(segment) / static_cast<float>(segments),
                       1.0f - static_cast<float>(ring) / static_cast<float>(rings)});
        }
    }
    // Vertices in one row, the repeated seam column included.
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t ring = 0; ring < static_cast<uint32_t>(rings); ++ring) {
        for (uint32_t segment = 0; segment < static_cast<uint32_t>(segments); ++segment) {
            // With 24 segments, ring 1 and segment 2 give a = 27 and b = 52, the vertex straight
            // below it. In the top and bottom rows one triangle of each pair collapses at the
            // pole, which draws nothing.
            const uint32_t a = ring * stride + segment;
            const uint32_t b = a + stride;
            mesh.indices.insert(mesh.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
    Finish(mesh, "Sphere");
    return mesh;
}

Mesh Primitives::Cylinder(float radius, float height, int segments) {
    Mesh mesh;
    const float pi = std::numbers::pi_v<float>;
    const float h = height * 0.5f;
    // As on the sphere, one extra column closes the side with u = 1.
    for (int segment = 0; segment <= segments; ++segment) {
        const float t = static_cast<float>(segment) / static_cast<float>(segments);
        const float azimuth = 2.0f * pi * t;
        const Vec3 normal(std::cos(azimuth), 0.0f, std::sin(azimuth));
        AddVertex(mesh, normal * radius + Vec3(0, -h, 0), normal, {t, 0});
        AddVertex(mesh, normal * radius + Vec3(0, h, 0), normal, {t, 1});
    }
    for (uint32_t segment = 0; segment < static_cast<uint32_t>(segments); ++segment) {
        // Each column adds a bottom vertex and then a top one, so even offsets are bottom, odd are
        // top, and a + 2 is the next column's bottom.
        const uint32_t a = segment * 2;
        mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    // Caps: a centre vertex and a ring of their own, so their normals point along the axis.
    for (const float side : {-1.0f, 1.0f}) {
        const auto centre = static_cast<uint32_t>(mesh.positions.size());
        const Vec3 normal(0, side, 0);
        AddVertex(mesh, {0, side * h, 0}, normal, {0.5f, 0.5f});
        // No repeated seam vertex here: cap uvs are a disc around (0.5, 0.5), so the start and end
        // of the circle have the same uv.
        for (int segment = 0; segment < segments; ++segment) {
            const float azimuth = 2.0f * pi * static_cast<float>(segment) / static_cast<float>(segments);
            const Vec2 around(std::cos(azimuth), std::sin(azimuth));
            AddVertex(mesh, {around.x * radius, side * h, around.y * radius}, normal, around * 0.5f + 0.5f);
        }
        for (uint32_t segment = 0; segment < static_cast<uint32_t>(segments); ++segment) {
            const uint32_t a = centre + 1 + segment;
            // Wraps to the ring's start: with 24 segments, segment 23 joins vertex 23 to vertex 0.
            const uint32_t b = centre + 1 + (segment + 1) % static_cast<uint32_t>(segments);
            // Seen from outside, the two caps run round in opposite directions, so the top one
            // swaps a and b to keep its winding outward.
            if (side > 0)
                mesh.indices.insert(mesh.indices.end(), {centre, b, a});
            else
                mesh.indices.insert(mesh.indices.end(), {centre, a, b});
        }
    }
    Finish(mesh, "Cylinder");
    return mesh;
}

}  // namespace render
