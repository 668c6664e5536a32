#pragma once
// Builds one mesh out of simple solids (tubes along a path, ellipsoids, boxes, open grids), each
// placed in a material slot, mapped into its own rectangle of the texture and bound to the joints
// that move it. Normals are smoothed within a solid, so each solid shades as one round thing
// while the seams between solids stay crisp.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"

namespace creatures {

// How much each joint moves a vertex. Blended along a tube, so a bend shares its ring between
// both bones instead of tearing.
struct Weights {
    std::vector<std::pair<int, float>> parts;  // joint, weight

    static Weights Of(int joint) { return {{{joint, 1.0f}}}; }
    static Weights Mix(int a, int b, float towardB) { return {{{a, 1.0f - towardB}, {b, towardB}}}; }
    static Weights Blend(const Weights& a, const Weights& b, float t);
};

// A rectangle of the texture: u across, v down, as glTF samples it.
struct UvRect {
    engine::Vec2 min{0.0f};
    engine::Vec2 max{0.0f};
    engine::Vec2 At(float u, float v) const { return min + (max - min) * engine::Vec2(u, v); }
};

// One cross-section of a tube: an ellipse around `center`, `width` across the path's side axis
// and `height` along its up axis.
struct Section {
    engine::Vec3 center;
    float width = 0.1f;
    float height = 0.1f;
    Weights weights;
};

class MeshBuilder {
  public:
    // A grid of points, rows by columns, joined into quads whose faces point along
    // cross(next column - point, next row - point).
    struct Grid {
        std::vector<std::vector<engine::Vec3>> points;
        std::vector<std::vector<engine::Vec2>> uvs;
        std::vector<std::vector<Weights>> weights;  // empty for a mesh without a skin
    };

    void SetSlot(int slot) { slot_ = slot; }
    // Grids and tubes added from now on face inward (for the inside of a hull seen through an
    // opening), or outward again.
    void SetInside(bool inside) { inside_ = inside; }
    // Quads of grids and tubes whose centre `open` holds are left out (a door in a hull); none
    // when empty.
    void SetOpening(std::function<bool(engine::Vec3)> open) { opening_ = std::move(open); }

    void AddGrid(const Grid& grid);
    // A tube through `sections`, smoothed along a spline with `steps` rings per span, `sides` around.
    // `upHint` picks which way the section's height points; the texture seam runs along the side
    // opposite to it. Ends are closed with a shallow dome. A non-zero `facing` keeps every section
    // square to that axis instead of to the path, so a steep rise cannot fold the surface over.
    void AddTube(const std::vector<Section>& sections, engine::Vec3 upHint, int sides, int steps, UvRect uv,
                 bool closeStart = true, bool closeEnd = true, engine::Vec3 facing = engine::Vec3(0.0f));
    // An ellipsoid whose radii lie along the rotated axes; its poles are on the rotated z axis, the
    // texture's v running from the -z pole (0) to the +z pole (1).
    void AddEllipsoid(engine::Vec3 center, engine::Vec3 radii, engine::Quat rotation, int sides, int stacks,
                      UvRect uv, const Weights& weights);
    // A box with flat faces; each face takes the whole of `uv`.
    void AddBox(engine::Vec3 center, engine::Vec3 halfSize, engine::Quat rotation, UvRect uv,
                const Weights& weights);

    // The mesh, its triangles grouped into one submesh per slot in slot order (slots that got no
    // triangles are kept, empty, so submesh i is slot i). Skinned when `skinned`.
    render::Mesh Build(const std::string& name, int slots, bool skinned) const;

  private:
    struct Vertex {
        engine::Vec3 position;
        engine::Vec3 normal{0.0f};
        engine::Vec2 uv;
        Weights weights;
    };
    // Adds a solid's vertices and triangles with normals smoothed across it (coincident vertices,
    // such as a seam, share theirs).
    void AddSolid(std::vector<Vertex> vertices, const std::vector<uint32_t>& triangles);

    int slot_ = 0;
    bool inside_ = false;
    std::function<bool(engine::Vec3)> opening_;
    std::vector<Vertex> vertices_;
    std::vector<std::pair<int, std::vector<uint32_t>>> triangles_;  // slot, triangles of a solid
};

}  // namespace creatures
