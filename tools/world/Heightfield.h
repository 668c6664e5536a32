#pragma once
// A level area's ground as one closed mesh: a square heightfield with smooth normals and a colour
// per corner, walled down its four sides to a flat underside, so every edge is shared by exactly
// two triangles and the physics can treat it as a solid. The heights and colours come from the
// area; the grid is the same for all of them.
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"
#include "tools/world/MeshBuilder.h"

namespace world {

class Heightfield {
  public:
    static constexpr int kCells = 64;         // per side
    static constexpr float kCellSize = 2.5f;  // metres
    static constexpr float kHalfSize = kCells * kCellSize * 0.5f;
    static constexpr float kUnderside = -16.0f;  // below any area's lowest ground

    // Colour of the ground at (x, z), `height` high, with `normal` facing out of it.
    using Painter = std::function<Vec4(float x, float z, float height, const Vec3& normal)>;

    explicit Heightfield(const std::function<float(float x, float z)>& height);

    float HeightAt(int i, int j) const { return heights_[Index(i, j)]; }
    Vec3 NormalAt(int i, int j) const;
    static float Coordinate(int i) { return static_cast<float>(i) * kCellSize - kHalfSize; }

    render::Mesh Build(const std::string& name, const Painter& paint) const;

  private:
    static size_t Index(int i, int j) {
        return static_cast<size_t>(j) * (kCells + 1) + static_cast<size_t>(i);
    }

    std::vector<float> heights_;
};

}  // namespace world
