/*
 * Turns simple shapes into flat-shaded triangles appended to one growing mesh_. Each shape works
 * out corners in its own space, SolidTriangle and Triangle settle which way they wind, and Emit
 * computes the normal and stores three unshared vertices. Two-sided faces and Add place their
 * points themselves and go straight to Emit. Shapes can be added in any order, and Build can be
 * called between them because it works on a copy.
 */
#include "tools/world/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "tools/world/Noise.h"

namespace world {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

Vec3 Apply(const Mat4& place, const Vec3& p) {
    return Vec3(place * Vec4(p, 1.0f));
}

// Undoes the sRGB curve, a straight line near black and a power above it. Channel 10 is 0.039 and
// takes the line, giving 0.003; channel 128 is 0.502 and gives about 0.216.
float Linear(int channel) {
    const float c = static_cast<float>(channel) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

Vec4 Srgb(int r, int g, int b, float alpha) {
    return {Linear(r), Linear(g), Linear(b), alpha};
}

Mat4 At(const Vec3& position) {
    return glm::translate(Mat4(1.0f), position);
}

Mat4 At(const Vec3& position, const Vec3& eulerDegrees) {
    return At(position) * glm::mat4_cast(engine::QuatFromEuler(eulerDegrees));
}

Mat4 At(const Vec3& position, const Vec3& eulerDegrees, const Vec3& scale) {
    // glm::scale multiplies on the right, so a point is scaled along the shape's own axes first,
    // then turned, then moved.
    return glm::scale(At(position, eulerDegrees), scale);
}

void MeshBuilder::Emit(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& ca, const Vec4& cb,
                       const Vec4& cc) {
    // The length of this cross product is twice the placed triangle's area, so the test below sees
    // the size after scaling. A box tapered to a ridge relies on it to drop the collapsed
    // triangles.
    const Vec3 cross = glm::cross(b - a, c - a);
    const float length = glm::length(cross);
    if (length < 1e-9f) return;  // a sliver adds nothing to see and breaks the normals
    const Vec3 normal = cross / length;
    // Read before the positions grow, as it is the index of this triangle's first new vertex.
    // Positions, normals and colours must grow together to stay in step.
    const auto first = static_cast<uint32_t>(mesh_.positions.size());
    mesh_.positions.insert(mesh_.positions.end(), {a, b, c});
    mesh_.normals.insert(mesh_.normals.end(), {normal, normal, normal});
    mesh_.colors.insert(mesh_.colors.end(), {ca, cb, cc});
    mesh_.indices.insert(mesh_.indices.end(), {first, first + 1, first + 2});
}

void MeshBuilder::Triangle(const Mat4& place, Vec3 a, Vec3 b, Vec3 c, const Vec4& color) {
    Triangle(place, a, b, c, color, color, color);
}

void MeshBuilder::Triangle(const Mat4& place, Vec3 a, Vec3 b, Vec3 c, Vec4 ca, Vec4 cb, Vec4 cc) {
    a = Apply(place, a);
    b = Apply(place, b);
    c = Apply(place, c);
    // A mirroring placement turns the winding round; keep the face's front where it was.
    if (glm::determinant(Mat4(place)) < 0.0f) {
        // Each colour moves with its corner. A scale of (-1, 1, 1) has determinant -1 and ends up
        // here; mirroring two axes gives +1, which is only a half turn and needs no swap.
        std::swap(b, c);
        std::swap(cb, cc);
    }
    Emit(a, b, c, ca, cb, cc);
}

void MeshBuilder::Quad(const Mat4& place, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec4& color) {
    // The split runs along the a-c diagonal, so the corners must be given in order round the edge.
    Triangle(place, a, b, c, color);
    Triangle(place, a, c, d, color);
}

void MeshBuilder::TwoSidedQuad(const Mat4& place, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec4& color) {
    TwoSidedQuad(place, a, b, c, d, color, color);
}

void MeshBuilder::TwoSidedQuad(const Mat4& place, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec4& colorAB,
                               const Vec4& colorCD) {
    TwoSidedTriangle(place, a, b, c, colorAB, colorAB, colorCD);
    TwoSidedTriangle(place, a, c, d, colorAB, colorCD, colorCD);
}

void MeshBuilder::TwoSidedTriangle(const Mat4& place, Vec3 a, Vec3 b, Vec3 c, const Vec4& ca, const Vec4& cb,
                                   const Vec4& cc) {
    a = Apply(place, a);
    b = Apply(place, b);
    c = Apply(place, c);
    // The two faces stand a hair apart, so neither shows through the other in a depth test.
    const Vec3 cross = glm::cross(b - a, c - a);
    // Measured after placing, so a scaled placement doesn't change the gap. A collapsed triangle
    // has no direction to normalize; it gets no offset and Emit drops both faces.
    const Vec3 apart = glm::length(cross) > 0.0f ? glm::normalize(cross) * 0.0015f : Vec3(0.0f);
    Emit(a + apart, b + apart, c + apart, ca, cb, cc);
    // Swapping b and c turns this face the other way. A mirroring placement only exchanges the two
    // faces' roles, so no determinant check is needed here.
    Emit(a - apart, c - apart, b - apart, ca, cc, cb);
}

void MeshBuilder::SolidTriangle(const Mat4& place, const Vec3& inside, Vec3 a, Vec3 b, Vec3 c,
                                const Vec4& color) {
    // A negative product means the normal points back toward `inside`. Callers can therefore list
    // corners in either direction, as long as `inside` lies within the solid. This happens before
    // placing, so Triangle still has to deal with mirroring.
    if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - inside) < 0.0f) std::swap(b, c);
    Triangle(place, a, b, c, color);
}

void MeshBuilder::Box(const Mat4& place, const Vec3& centre, const Vec3& size, const Vec4& color) {
    TaperedBox(place, centre, size, {size.x, size.z}, color);
}

void MeshBuilder::TaperedBox(const Mat4& place, const Vec3& centre, const Vec3& size, const Vec2& top,
                             const Vec4& color) {
    const Vec3 h = size * 0.5f;
    const Vec2 t = top * 0.5f;
    // Bottom corners 0..3, top corners 4..7, both counter-clockwise seen from above.
    const Vec3 corner[8] = {
        centre + Vec3(-h.x, -h.y, -h.z), centre + Vec3(-h.x, -h.y, h.z), centre + Vec3(h.x, -h.y, h.z),
        centre + Vec3(h.x, -h.y, -h.z),  centre + Vec3(-t.x, h.y, -t.y), centre + Vec3(-t.x, h.y, t.y),
        centre + Vec3(t.x, h.y, t.y),    centre + Vec3(t.x, h.y, -t.y),
    };
    // Each row must go round its face, so that the split below follows a diagonal; the direction
    // doesn't matter, since SolidTriangle turns the faces outward.
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& f : faces) {
        SolidTriangle(place, centre, corner[f[0]], corner[f[1]], corner[f[2]], color);
        SolidTriangle(place, centre, corner[f[0]], corner[f[2]], corner[f[3]], color);
    }
}

void MeshBuilder::Cylinder(const Mat4& place, float bottomRadius, float topRadius, float height, int segments,
                           const Vec4& color) {
    const Vec3 inside(0.0f, height * 0.5f, 0.0f);
    auto point = [&](int i, float radius, float y) {
        const float angle = kTau * static_cast<float>(i) / static_cast<float>(segments);
        return Vec3(radius * std::cos(angle), y, -radius * std::sin(angle));
    };
    for (int i = 0; i < segments; ++i) {
        const Vec3 b0 = point(i, bottomRadius, 0.0f);
        const Vec3 b1 = point(i + 1, bottomRadius, 0.0f);
        const Vec3 t0 = point(i, topRadius, height);
        const Vec3 t1 = point(i + 1, topRadius, height);
        SolidTriangle(place, inside, b0, b1, t1, color);
        // With a top radius of 0, t0 and t1 meet at the tip, so one side triangle is enough and no
        // top cap is needed. Eight sides give 32 triangles as a cylinder and 16 as a cone.
        if (topRadius > 0.0f) SolidTriangle(place, inside, b0, t1, t0, color);
        if (topRadius > 0.0f) SolidTriangle(place, inside, Vec3(0.0f, height, 0.0f), t0, t1, color);
        if (bottomRadius > 0.0f) SolidTriangle(place, inside, Vec3(0.0f), b1, b0, color);
    }
}

void MeshBuilder::CylinderZ(const Mat4& place, float radius, float length, int segments, const Vec4& color) {
    Cylinder(place * glm::mat4_cast(engine::QuatFromEuler({90.0f, 0.0f, 0.0f})), radius, radius, length,
             segments, color);
}

void MeshBuilder::Ball(const Mat4& place, float radius, int detail, float roughness, uint32_t seed,
                       const Vec4& color) {
    const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vec3> corners = {{-1, g, 0},  {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
                                 {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1}};
    for (Vec3& c : corners)
        c = glm::normalize(c);
    std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int level = 0; level < detail; ++level) {
        // Two faces share each edge, and the ordered pair of corners lets the second find the
        // midpoint the first made. One split thus goes from 12 corners to 42, not 72, and the
        // faces still share corners when these are bumped below.
        std::map<std::pair<int, int>, int> middles;
        auto middle = [&](int a, int b) {
            const auto key = std::minmax(a, b);
            auto found = middles.find(key);
            if (found != middles.end()) return found->second;
            corners.push_back(glm::normalize(corners[a] + corners[b]));
            const int index = static_cast<int>(corners.size()) - 1;
            middles.emplace(key, index);
            return index;
        };
        std::vector<std::array<int, 3>> finer;
        for (const auto& f : faces) {
            const int ab = middle(f[0], f[1]);
            const int bc = middle(f[1], f[2]);
            const int ca = middle(f[2], f[0]);
            finer.push_back({f[0], ab, ca});
            finer.push_back({f[1], bc, ab});
            finer.push_back({f[2], ca, bc});
            finer.push_back({ab, bc, ca});
        }
        faces = std::move(finer);
    }
    const Noise noise(seed);
    for (size_t i = 0; i < corners.size(); ++i) {
        // Roughness 0.18 gives factors from 0.82 to 1.18. The bump belongs to the corner, not the
        // face, so neighbouring faces stay joined; it acts along the radius, so the origin still
        // serves as the inside point.
        const float bump = 1.0f + roughness * (noise.Hash(static_cast<int32_t>(i), 7) * 2.0f - 1.0f);
        corners[i] *= radius * bump;
    }
    for (const auto& f : faces)
        SolidTriangle(place, Vec3(0.0f), corners[f[0]], corners[f[1]], corners[f[2]], color);
}

void MeshBuilder::Ring(const Mat4& place, float inner, float outer, float height, int segments,
                       const Vec4& color) {
    auto point = [&](int i, float radius, float y) {
        const float angle = kTau * static_cast<float>(i) / static_cast<float>(segments);
        // The minus makes points run counter-clockwise seen from above as i grows. The quads below
        // depend on it, since they go to Quad with fixed windings.
        return Vec3(radius * std::cos(angle), y, -radius * std::sin(angle));
    };
    for (int i = 0; i < segments; ++i) {
        const Vec3 i0 = point(i, inner, height), i1 = point(i + 1, inner, height);
        const Vec3 o0 = point(i, outer, height), o1 = point(i + 1, outer, height);
        Quad(place, i0, o0, o1, i1, color);
        if (height > 0.0f) {
            Quad(place, point(i, outer, 0.0f), point(i + 1, outer, 0.0f), o1, o0, color);
            // Runs from i + 1 back to i so that it faces the axis; an inside test as used for the
            // solids would turn it outward.
            Quad(place, point(i + 1, inner, 0.0f), point(i, inner, 0.0f), i0, i1, color);
        }
    }
}

void MeshBuilder::Add(const Mat4& place, const MeshBuilder& other) {
    const auto& m = other.mesh_;
    // Sending each triangle through Emit works its normal out again from the placed corners, so
    // normals stay right under uneven scaling.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        Vec3 pa = Apply(place, m.positions[a]), pb = Apply(place, m.positions[b]),
             pc = Apply(place, m.positions[c]);
        Vec4 cb = m.colors[b], cc = m.colors[c];
        if (glm::determinant(Mat4(place)) < 0.0f) {
            std::swap(pb, pc);
            std::swap(cb, cc);
        }
        Emit(pa, pb, pc, m.colors[a], cb, cc);
    }
}

render::Mesh MeshBuilder::Build(const std::string& name, float tile) const {
    render::Mesh mesh = mesh_;
    mesh.name = name;
    if (tile > 0.0f) {
        mesh.uvs.reserve(mesh.positions.size());
        for (size_t v = 0; v < mesh.positions.size(); ++v) {
            const Vec3 p = mesh.positions[v] / tile;
            // All three corners of a face share a normal, so they take the same branch. With tile
            // 2, a floor corner at x 3, z 5 gets uv (1.5, 2.5).
            const Vec3 n = glm::abs(mesh.normals[v]);
            // Boards run along the face's horizontal, so v follows the height on the walls.
            if (n.y >= n.x && n.y >= n.z) {
                mesh.uvs.emplace_back(p.x, p.z);
            } else if (n.x >= n.z) {
                mesh.uvs.emplace_back(p.z, -p.y);
            } else {
                mesh.uvs.emplace_back(p.x, -p.y);
            }
        }
    }
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace world
