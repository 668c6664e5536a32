#pragma once
// Meshes made in code, for tests and placeholders: centred on the origin, one submesh, unit
// normals and uvs. Triangles wind so that cross(b - a, c - a) points out of the shape, along the
// normals, in the engine's own coordinates.
#include "platform/render/Mesh.h"

namespace render {

class Primitives {
  public:
    static Mesh Cube(float size = 1.0f);
    static Mesh Plane(float size = 10.0f);  // in XZ, facing +Y
    static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
};

}  // namespace render
