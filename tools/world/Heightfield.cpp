/*
 * Samples a height function once over a square grid, then turns the stored heights into a closed,
 * coloured mesh. Build lays down the top's vertices first, in the same order as the heights, so a
 * grid index is also a vertex index. The walls and underside are then hung from the rim by those
 * indices. Heights are not clamped, so the function must stay above kUnderside.
 */
#include "tools/world/Heightfield.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace world {

Heightfield::Heightfield(const std::function<float(float x, float z)>& height) {
    // 64 cells need 65 points a side, 4225 in all, at coordinates from -80 to 80 metres.
    heights_.resize(static_cast<size_t>(kCells + 1) * (kCells + 1));
    for (int j = 0; j <= kCells; ++j) {
        for (int i = 0; i <= kCells; ++i)
            heights_[Index(i, j)] = height(Coordinate(i), Coordinate(j));
    }
}

Vec3 Heightfield::NormalAt(int i, int j) const {
    // Slopes are taken between the neighbours on either side, 5 metres apart. On an edge the point
    // itself stands in for the missing neighbour, and the division uses the real gap, 2.5 metres
    // there.
    const int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, kCells);
    const int j0 = std::max(j - 1, 0), j1 = std::min(j + 1, kCells);
    const float dx = (HeightAt(i1, j) - HeightAt(i0, j)) / (static_cast<float>(i1 - i0) * kCellSize);
    const float dz = (HeightAt(i, j1) - HeightAt(i, j0)) / (static_cast<float>(j1 - j0) * kCellSize);
    return glm::normalize(Vec3(-dx, 1.0f, -dz));
}

render::Mesh Heightfield::Build(const std::string& name, const Painter& paint) const {
    render::Mesh mesh;
    mesh.name = name;
    for (int j = 0; j <= kCells; ++j) {
        for (int i = 0; i <= kCells; ++i) {
            const Vec3 p(Coordinate(i), HeightAt(i, j), Coordinate(j));
            const Vec3 n = NormalAt(i, j);
            mesh.positions.push_back(p);
            mesh.normals.push_back(n);
            mesh.colors.push_back(paint(p.x, p.z, p.y, n));
        }
    }
    auto triangle = [&](uint32_t a, uint32_t b, uint32_t c, const Vec3& outward) {
        const Vec3 cross =
            glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        // The winding must turn counter-clockwise seen from outside, so a triangle facing away
        // from `outward` has two corners swapped.
        if (glm::dot(cross, outward) < 0.0f) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    };
    for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
            const auto a = static_cast<uint32_t>(Index(i, j)), b = static_cast<uint32_t>(Index(i + 1, j));
            const auto c = static_cast<uint32_t>(Index(i + 1, j + 1)),
                       d = static_cast<uint32_t>(Index(i, j + 1));
            // Split each cell along its flatter diagonal, so ridges and cliff edges stay crisp.
            if (std::abs(HeightAt(i, j) - HeightAt(i + 1, j + 1)) <=
                std::abs(HeightAt(i + 1, j) - HeightAt(i, j + 1))) {
                triangle(a, d, c, {0, 1, 0});
                triangle(a, c, b, {0, 1, 0});
            } else {
                // With a = 0, c = 5 and b = d = 1, the drop is 5 along a-c but 0 along b-d, so the
                // cell is split here, along b-d.
                triangle(a, d, b, {0, 1, 0});
                triangle(b, d, c, {0, 1, 0});
            }
        }
    }
    // The rim of the top, once round, and the same loop down on the underside.
    std::vector<uint32_t> rim;
    // Each side leaves its last corner to the next, so the loop holds 4 * 64 = 256 vertices with
    // none repeated.
    for (int i = 0; i < kCells; ++i)
        rim.push_back(static_cast<uint32_t>(Index(i, 0)));
    for (int j = 0; j < kCells; ++j)
        rim.push_back(static_cast<uint32_t>(Index(kCells, j)));
    for (int i = kCells; i > 0; --i)
        rim.push_back(static_cast<uint32_t>(Index(i, kCells)));
    for (int j = kCells; j > 0; --j)
        rim.push_back(static_cast<uint32_t>(Index(0, j)));
    const Vec4 earth = Srgb(70, 58, 46);
    const auto firstBottom = static_cast<uint32_t>(mesh.positions.size());
    // These follow the rim's order, so firstBottom + k lies straight under rim[k].
    for (uint32_t top : rim) {
        mesh.positions.push_back({mesh.positions[top].x, kUnderside, mesh.positions[top].z});
        mesh.normals.push_back({0, -1, 0});
        mesh.colors.push_back(earth);
    }
    const auto centre = static_cast<uint32_t>(mesh.positions.size());
    mesh.positions.push_back({0, kUnderside, 0});
    mesh.normals.push_back({0, -1, 0});
    mesh.colors.push_back(earth);
    const auto loop = static_cast<uint32_t>(rim.size());
    for (uint32_t k = 0; k < loop; ++k) {
        const uint32_t next = (k + 1) % loop;
        const Vec3 middle = (mesh.positions[rim[k]] + mesh.positions[rim[next]]) * 0.5f;
        // The grid is centred on the origin, so the direction from there to the edge's middle
        // points out through its wall.
        const Vec3 outward(middle.x, 0.0f, middle.z);
        // The walls reuse the top's own vertices, which keeps the mesh closed but also gives them
        // the ground's normals and colours along the rim.
        triangle(rim[k], rim[next], firstBottom + next, outward);
        triangle(rim[k], firstBottom + next, firstBottom + k, outward);
        triangle(centre, firstBottom + k, firstBottom + next, {0, -1, 0});
    }
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace world
