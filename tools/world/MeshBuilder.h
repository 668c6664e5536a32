#pragma once
// Low-poly meshes put together from simple solids, each placed by a transform and painted in one
// vertex colour. Every triangle gets vertices of its own, so the shading is flat and each face
// reads clearly on a small screen; its normal comes from the placed triangle, so it always agrees
// with the winding. The solids are convex and wind counter-clockwise seen from outside.
#include <cstdint>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"

namespace world {

using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// A colour written as it looks (sRGB, 0..255), turned into the linear value the mesh stores.
Vec4 Srgb(int r, int g, int b, float alpha = 1.0f);
// Placement helpers, read left to right as "move, then turn, then scale".
Mat4 At(const Vec3& position);
Mat4 At(const Vec3& position, const Vec3& eulerDegrees);
Mat4 At(const Vec3& position, const Vec3& eulerDegrees, const Vec3& scale);

class MeshBuilder {
  public:
    // One face, counter-clockwise seen from its front.
    void Triangle(const Mat4& place, Vec3 a, Vec3 b, Vec3 c, const Vec4& color);
    // The same with a colour (and alpha) per corner, blended across the face.
    void Triangle(const Mat4& place, Vec3 a, Vec3 b, Vec3 c, Vec4 ca, Vec4 cb, Vec4 cc);
    void Quad(const Mat4& place, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec4& color);
    // A quad seen from both sides (leaves, blades, flames): two faces back to back.
    void TwoSidedQuad(const Mat4& place, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec4& color);
    void TwoSidedQuad(const Mat4& place, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec4& colorAB,
                      const Vec4& colorCD);
    // A triangle seen from both sides, its colour (and alpha) blended from corner to corner.
    void TwoSidedTriangle(const Mat4& place, Vec3 a, Vec3 b, Vec3 c, const Vec4& ca, const Vec4& cb,
                          const Vec4& cc);

    // An axis-aligned box of `size` centred on `centre`, then placed.
    void Box(const Mat4& place, const Vec3& centre, const Vec3& size, const Vec4& color);
    // A box whose top is narrower than its base (a roof ridge, a pedestal): `top` is the top's
    // size in X and Z, the base is `size`.
    void TaperedBox(const Mat4& place, const Vec3& centre, const Vec3& size, const Vec2& top,
                    const Vec4& color);
    // A tapered cylinder standing on y = 0 up to `height`, `segments` sides; a cone when
    // `topRadius` is 0.
    void Cylinder(const Mat4& place, float bottomRadius, float topRadius, float height, int segments,
                  const Vec4& color);
    // A cylinder lying along +Z from z = 0 to `length` (wheels, barrels of guns).
    void CylinderZ(const Mat4& place, float radius, float length, int segments, const Vec4& color);
    // A low-poly ball: an icosahedron split `detail` times (0: 20 faces, 1: 80), each corner
    // pushed out or in by up to `roughness` times the radius (the same for a given `seed`).
    void Ball(const Mat4& place, float radius, int detail, float roughness, uint32_t seed, const Vec4& color);
    // A ring of quads standing on y = 0 from `inner` to `outer` radius, `height` thick: coins'
    // rims, painted circles.
    void Ring(const Mat4& place, float inner, float outer, float height, int segments, const Vec4& color);

    // Everything `other` holds, placed by `place`.
    void Add(const Mat4& place, const MeshBuilder& other);

    size_t TriangleCount() const { return mesh_.indices.size() / 3; }
    // The mesh so far. With `tile` (metres) it also gets uvs projected onto each face from the
    // axis it faces most, one texture repeat every `tile` metres, so a tiling texture lies on
    // every face at the same scale without seams inside a face.
    render::Mesh Build(const std::string& name, float tile = 0.0f) const;

  private:
    // A triangle given in the solid's own space: flipped when it faces toward `inside`.
    void SolidTriangle(const Mat4& place, const Vec3& inside, Vec3 a, Vec3 b, Vec3 c, const Vec4& color);
    void Emit(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& ca, const Vec4& cb, const Vec4& cc);

    render::Mesh mesh_;
};

}  // namespace world
