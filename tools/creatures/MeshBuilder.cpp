/*
 * Shapes become rows of points, then indexed triangles, then one mesh. Tubes and ellipsoids build
 * a Grid for AddGrid, which applies the current facing and opening and passes the result to
 * AddSolid; boxes go straight to AddSolid, so those two settings don't touch them. AddSolid
 * computes normals, appends to a vertex list shared by all solids and files the triangles under
 * the current slot. The setters therefore affect only what is added after them. Build reads this
 * store without changing it and regroups it by slot.
 */
#include "tools/creatures/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "tools/creatures/Shaping.h"

namespace creatures {

namespace {

// The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the slope there.
// Neighbouring spans share that slope, so a tube has no kink at its sections.
engine::Vec3 CatmullRom(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// The side and up axes of a section whose path runs along `tangent`.
std::pair<engine::Vec3, engine::Vec3> Frame(engine::Vec3 tangent, engine::Vec3 upHint) {
    engine::Vec3 side = glm::cross(upHint, tangent);
    // A path parallel to the hint gives a zero cross product, so z and then x stand in for it.
    // With tangent and hint both +y, side becomes -x and up becomes +z.
    if (glm::length(side) < 1e-5f) side = glm::cross(engine::Vec3(0, 0, 1), tangent);
    if (glm::length(side) < 1e-5f) side = glm::cross(engine::Vec3(1, 0, 0), tangent);
    side = glm::normalize(side);
    // The result has unit length only because `tangent` comes in normalised; a longer one would
    // stretch the section's height.
    return {side, glm::cross(tangent, side)};
}

}  // namespace

// Sums per joint, so a joint present in both inputs appears once in the result. Joint 0 alone
// blended with joint 1 alone at t = 0.25 gives 0.75 and 0.25.
Weights Weights::Blend(const Weights& a, const Weights& b, float t) {
    std::map<int, float> sum;
    for (const auto& [joint, weight] : a.parts)
        sum[joint] += weight * (1.0f - t);
    for (const auto& [joint, weight] : b.parts)
        sum[joint] += weight * t;
    Weights out;
    // At t = 0 or 1 the joints of the other side end up with zero and are dropped, so they take up
    // none of the four places Build keeps.
    for (const auto& [joint, weight] : sum)
        if (weight > 0.0f) out.parts.emplace_back(joint, weight);
    return out;
}

// Fewer than two rows make no quads and add nothing. The first row sets the column count, so every
// row of points, uvs and (if given) weights needs at least that many entries.
void MeshBuilder::AddGrid(const Grid& grid) {
    const int rows = static_cast<int>(grid.points.size());
    if (rows < 2) return;
    const int columns = static_cast<int>(grid.points.front().size());
    std::vector<Vertex> vertices;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            Vertex vertex;
            vertex.position = grid.points[static_cast<size_t>(r)][static_cast<size_t>(c)];
            vertex.uv = grid.uvs[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (!grid.weights.empty())
                vertex.weights = grid.weights[static_cast<size_t>(r)][static_cast<size_t>(c)];
            vertices.push_back(vertex);
        }
    const auto index = [&](int r, int c) { return static_cast<uint32_t>(r * columns + c); };
    std::vector<uint32_t> triangles;
    const auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
        const engine::Vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
        constexpr float kSame = 1e-6f;
        // The tolerance is needed because sin(pi) in float is not exactly zero, so the points of a
        // pole lie a tiny distance apart rather than on one spot.
        if (glm::length(pb - pa) < kSame || glm::length(pc - pa) < kSame || glm::length(pc - pb) < kSame)
            return;  // a pole's collapsed corner
        // Swapping two corners reverses the winding. AddSolid takes its normals from the winding,
        // so the lighting turns inward together with the face.
        if (inside_)
            triangles.insert(triangles.end(), {a, c, b});
        else
            triangles.insert(triangles.end(), {a, b, c});
    };
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            const int next = c + 1;
            const uint32_t a = index(r, c), b = index(r, next), cc = index(r + 1, next), d = index(r + 1, c);
            // The test uses the average of the four corners and drops whole quads, so the edge of
            // an opening follows the grid lines and a finer grid traces it more closely. Corners
            // left without a triangle stay in the list until Build skips them.
            if (opening_ && opening_((vertices[a].position + vertices[b].position + vertices[cc].position +
                                      vertices[d].position) *
                                     0.25f))
                continue;
            // The split runs along the b-d diagonal. Where a and b meet in a pole the first
            // triangle vanishes and the second closes the gap; where cc and d meet it is the other
            // way round.
            triangle(a, b, d);
            triangle(b, cc, d);
        }
    AddSolid(std::move(vertices), triangles);
}

// Lofts rings along the spline, adds the domes as extra rings, then hands everything to AddGrid as
// rows. Section sizes act as radii, so a width of 0.1 spans 0.2. `steps` and `sides` are divisors
// and must be at least 1.
void MeshBuilder::AddTube(const std::vector<Section>& sections, engine::Vec3 upHint, int sides, int steps,
                          UvRect uv, bool closeStart, bool closeEnd, engine::Vec3 facing) {
    const size_t count = sections.size();
    if (count < 2) return;
    struct Ring {
        engine::Vec3 center;
        engine::Vec3 tangent;
        float width, height;
        Weights weights;
    };
    std::vector<Ring> rings;
    // Clamping repeats the first and last centres, which gives the end spans the outer control
    // points they lack.
    const auto at = [&](int i) {
        return sections[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(count) - 1))].center;
    };
    for (size_t s = 0; s + 1 < count; ++s) {
        const int i = static_cast<int>(s);
        // A span leaves out its final ring because the next span starts with the same one; only
        // the last span keeps it. Three sections with 4 steps give 4 + 5 = 9 rings.
        const int last = s + 2 == count ? steps : steps - 1;
        for (int k = 0; k <= last; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            // Smoothstep levels off at both ends, so width, height and weights change without a
            // crease at a section. At t = 0.25 the blend is 0.156.
            const float eased = t * t * (3.0f - 2.0f * t);
            const engine::Vec3 center = CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t);
            const engine::Vec3 ahead =
                CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), std::min(1.0f, t + 0.01f));
            const engine::Vec3 behind =
                CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), std::max(0.0f, t - 0.01f));
            const Section& a = sections[s];
            const Section& b = sections[s + 1];
            const engine::Vec3 tangent =
                glm::length(facing) > 0.0f ? glm::normalize(facing) : glm::normalize(ahead - behind);
            rings.push_back({center, tangent, glm::mix(a.width, b.width, eased),
                             glm::mix(a.height, b.height, eased),
                             Weights::Blend(a.weights, b.weights, eased)});
        }
    }
    // Domes: a narrower ring and the tip beyond each closed end.
    const auto dome = [&](const Ring& end, float direction) {
        // The smaller radius sets the depth, which keeps the cap of a flat tube shallow. For width
        // 0.2 and height 0.1, the inner ring sits 0.03 out at 0.14 by 0.07 and the tip 0.045 out.
        const float reach = std::min(end.width, end.height);
        Ring inner = end;
        inner.center += end.tangent * direction * reach * 0.3f;
        inner.width *= 0.7f;
        inner.height *= 0.7f;
        Ring tip = end;
        tip.center += end.tangent * direction * reach * 0.45f;
        tip.width = tip.height = 0.0f;
        return std::array<Ring, 2>{inner, tip};
    };
    if (closeStart) {
        const auto cap = dome(rings.front(), -1.0f);
        // Rows must follow the path, so the tip comes before the inner ring here and after it at
        // the far end. The reverse order would fold the cap back on itself.
        rings.insert(rings.begin(), {cap[1], cap[0]});
    }
    if (closeEnd) {
        const auto cap = dome(rings.back(), 1.0f);
        rings.insert(rings.end(), {cap[0], cap[1]});
    }

    Grid grid;
    const size_t ringCount = rings.size();
    for (size_t r = 0; r < ringCount; ++r) {
        const Ring& ring = rings[r];
        const auto [side, up] = Frame(ring.tangent, upHint);
        std::vector<engine::Vec3> points;
        std::vector<engine::Vec2> uvs;
        // The last point repeats the first position with u = 1 instead of 0. Without the
        // duplicate, the final quad would squeeze the whole texture backwards into one strip.
        for (int j = 0; j <= sides; ++j) {
            const float around = static_cast<float>(j) / static_cast<float>(sides);
            // Starting at -90 degrees puts the first column on the side away from `up`. Stepping
            // from there towards `side` makes the quads face outward.
            const float angle = -0.5f * kPi + 2.0f * kPi * around;
            points.push_back(ring.center + side * std::cos(angle) * ring.width +
                             up * std::sin(angle) * ring.height);
            // v advances by ring index, not by distance, and dome rings count too: 9 rings plus
            // two domes make 13 rows, each 1/12 of the rectangle apart.
            uvs.push_back(uv.At(around, static_cast<float>(r) / static_cast<float>(ringCount - 1)));
        }
        grid.points.push_back(points);
        grid.uvs.push_back(uvs);
        grid.weights.emplace_back(static_cast<size_t>(sides + 1), ring.weights);
    }
    AddGrid(grid);
}

// Sweeps rings from the -z pole to the +z pole, with the same starting angle and seam column as a
// tube. Each pole is a full row of nearly coincident points, which lets AddGrid treat it like any
// other row.
void MeshBuilder::AddEllipsoid(engine::Vec3 center, engine::Vec3 radii, engine::Quat rotation, int sides,
                               int stacks, UvRect uv, const Weights& weights) {
    const engine::Vec3 side = rotation * engine::Vec3(1, 0, 0);
    const engine::Vec3 up = rotation * engine::Vec3(0, 1, 0);
    const engine::Vec3 axis = rotation * engine::Vec3(0, 0, 1);
    Grid grid;
    for (int i = 0; i <= stacks; ++i) {
        const float v = static_cast<float>(i) / static_cast<float>(stacks);
        const float polar = kPi * v;
        std::vector<engine::Vec3> points;
        std::vector<engine::Vec2> uvs;
        for (int j = 0; j <= sides; ++j) {
            const float around = static_cast<float>(j) / static_cast<float>(sides);
            const float angle = -0.5f * kPi + 2.0f * kPi * around;
            points.push_back(center - axis * std::cos(polar) * radii.z +
                             side * std::cos(angle) * std::sin(polar) * radii.x +
                             up * std::sin(angle) * std::sin(polar) * radii.y);
            uvs.push_back(uv.At(around, v));
        }
        grid.points.push_back(points);
        grid.uvs.push_back(uvs);
        grid.weights.emplace_back(static_cast<size_t>(sides + 1), weights);
    }
    AddGrid(grid);
}

void MeshBuilder::AddBox(engine::Vec3 center, engine::Vec3 halfSize, engine::Quat rotation, UvRect uv,
                         const Weights& weights) {
    // Each face: its outward axis and two in-plane axes with cross(first, second) = outward.
    const std::array<std::array<engine::Vec3, 3>, 6> faces{{
        {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
        {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
        {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}},
        {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
        {{{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}},
    }};
    // Each face is its own solid, so AddSolid never averages normals across an edge and the box
    // stays flat shaded.
    for (const auto& face : faces) {
        std::vector<Vertex> vertices;
        for (int k = 0; k < 4; ++k) {
            const float a = (k == 1 || k == 2) ? 1.0f : -1.0f;
            const float b = k >= 2 ? 1.0f : -1.0f;
            // Scaling happens before rotation, so `halfSize` is measured along the box's own axes.
            const engine::Vec3 local = (face[0] + face[1] * a + face[2] * b) * halfSize;
            Vertex vertex;
            vertex.position = center + rotation * local;
            // b is flipped because v runs down: the corner at b = 1 takes v = 0, the top of the
            // rectangle.
            vertex.uv = uv.At(0.5f * (a + 1.0f), 0.5f * (1.0f - b));
            vertex.weights = weights;
            vertices.push_back(vertex);
        }
        AddSolid(std::move(vertices), {0, 1, 2, 0, 2, 3});
    }
}

void MeshBuilder::AddSolid(std::vector<Vertex> vertices, const std::vector<uint32_t>& triangles) {
    using Key = std::tuple<long, long, long>;
    // Positions are rounded to steps of 0.00001, so seam and pole duplicates with slight float
    // differences land on one key and share a normal.
    const auto key = [](engine::Vec3 p) {
        return Key{std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f)};
    };
    std::map<Key, engine::Vec3> sums;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const engine::Vec3 a = vertices[triangles[t]].position;
        const engine::Vec3 b = vertices[triangles[t + 1]].position;
        const engine::Vec3 c = vertices[triangles[t + 2]].position;
        const engine::Vec3 normal = glm::cross(b - a, c - a);  // area weighted
        for (size_t k = 0; k < 3; ++k)
            sums[key(vertices[triangles[t + k]].position)] += normal;
    }
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    for (Vertex& vertex : vertices) {
        const engine::Vec3 sum = sums[key(vertex.position)];
        // A vertex used by no triangle, or one whose face normals cancel out, has no direction to
        // normalise; it gets straight up instead of NaN.
        vertex.normal = glm::length(sum) > 0.0f ? glm::normalize(sum) : engine::Vec3(0, 1, 0);
        vertices_.push_back(std::move(vertex));
    }
    std::vector<uint32_t> shifted;
    // Incoming indices count from the solid's own first vertex. With 100 vertices already stored,
    // index 3 becomes 103.
    for (uint32_t index : triangles)
        shifted.push_back(base + index);
    triangles_.emplace_back(slot_, std::move(shifted));
}

render::Mesh MeshBuilder::Build(const std::string& name, int slots, bool skinned) const {
    render::Mesh mesh;
    mesh.name = name;
    // Only vertices some triangle uses are kept, in first-use order.
    std::vector<int64_t> remap(vertices_.size(), -1);
    // Scanning all solids once per slot makes each slot's indices contiguous, whatever order the
    // solids were added in. Solids in a slot outside 0 to `slots` - 1 are left out.
    for (int slot = 0; slot < slots; ++slot) {
        const auto first = static_cast<uint32_t>(mesh.indices.size());
        for (const auto& [solidSlot, triangles] : triangles_) {
            if (solidSlot != slot) continue;
            for (uint32_t index : triangles) {
                if (remap[index] < 0) {
                    const Vertex& vertex = vertices_[index];
                    remap[index] = static_cast<int64_t>(mesh.positions.size());
                    mesh.positions.push_back(vertex.position);
                    mesh.normals.push_back(vertex.normal);
                    mesh.uvs.push_back(vertex.uv);
                    if (skinned) {
                        auto parts = vertex.weights.parts;
                        std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) {
                            return a.second != b.second ? a.second > b.second : a.first < b.first;
                        });
                        // A vertex holds four joints, so the strongest are kept and rescaled to
                        // sum to 1. Weights 0.4, 0.3, 0.15, 0.1 and 0.05 lose the last, and 0.4
                        // becomes 0.4 / 0.95 = 0.42.
                        if (parts.size() > 4) parts.resize(4);
                        // An unweighted vertex follows joint 0; otherwise its total would be zero
                        // and the division below would fail.
                        if (parts.empty()) parts.emplace_back(0, 1.0f);
                        float total = 0.0f;
                        for (const auto& part : parts)
                            total += part.second;
                        std::array<uint16_t, 4> joints{0, 0, 0, 0};
                        engine::Vec4 weights(0.0f);
                        for (size_t k = 0; k < parts.size(); ++k) {
                            joints[k] = static_cast<uint16_t>(parts[k].first);
                            weights[static_cast<int>(k)] = parts[k].second / total;
                        }
                        mesh.joints.push_back(joints);
                        mesh.weights.push_back(weights);
                    }
                }
                mesh.indices.push_back(static_cast<uint32_t>(remap[index]));
            }
        }
        mesh.submeshes.push_back({first, static_cast<uint32_t>(mesh.indices.size()) - first});
    }
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace creatures
