/*
 * Derives data from a mesh's vertex streams: its bounding box, and the tangent frame that normal
 * mapping needs. Neither is kept in step on its own, so both must be computed again after
 * positions change.
 */
#include "platform/render/Mesh.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace render {

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = engine::Vec3(0.0f);
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out: x values 5 to 7 give
    // 5..7, not 0..7.
    boundsMin = boundsMax = positions.front();
    for (const engine::Vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

std::vector<engine::Vec4> Mesh::Tangents() const {
    using engine::Vec3;
    if (normals.size() != positions.size()) return {};
    std::vector<Vec3> alongU(positions.size(), Vec3(0.0f));
    std::vector<Vec3> alongV(positions.size(), Vec3(0.0f));
    // Without matching uvs the sums stay zero and every vertex takes the fallback direction below.
    if (uvs.size() == positions.size()) {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
            const Vec3 e1 = positions[b] - positions[a], e2 = positions[c] - positions[a];
            const engine::Vec2 d1 = uvs[b] - uvs[a], d2 = uvs[c] - uvs[a];
            // Solves e1 = d1.x*u + d1.y*v and e2 = d2.x*u + d2.y*v. With d1 (1,0) and d2 (0,1),
            // det is 1, u is e1 and v is e2. A det near zero has no solution, so the triangle is
            // skipped.
            const float det = d1.x * d2.y - d2.x * d1.y;
            if (std::abs(det) < 1e-12f) continue;
            // Unnormalised, so a bigger triangle weighs more in the average.
            const Vec3 u = (e1 * d2.y - e2 * d1.y) / det;
            const Vec3 v = (e2 * d1.x - e1 * d2.x) / det;
            for (const uint32_t corner : {a, b, c}) {
                alongU[corner] += u;
                alongV[corner] += v;
            }
        }
    }
    std::vector<engine::Vec4> tangents(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vec3 n = glm::normalize(normals[i]);
        // Removes the part along the normal: n (0,0,1) and a sum of (2,0,1) leave (2,0,0).
        Vec3 t = alongU[i] - n * glm::dot(n, alongU[i]);
        if (glm::dot(t, t) < 1e-12f) {
            // Any direction at right angles: from whichever axis lies least along the normal.
            const Vec3 axis = std::abs(n.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
            t = axis - n * glm::dot(n, axis);
        }
        t = glm::normalize(t);
        const float side = glm::dot(glm::cross(n, t), alongV[i]) < 0.0f ? -1.0f : 1.0f;
        tangents[i] = engine::Vec4(t, side);
    }
    return tangents;
}

}  // namespace render
