#pragma once
// Lines a frame's code wants to see in the world (ray casts, paths, bounds), drawn over the scene
// when `render.debug_lines` is on and dropped at the end of every frame. The list keeps its
// storage between frames so steady drawing does not allocate.
#include <vector>

#include "platform/engine/Math.h"

namespace render {

class DebugLines {
  public:
    struct Line {
        engine::Vec3 from;
        engine::Vec3 to;
        engine::Vec4 color;
    };

    static void Add(const engine::Vec3& from, const engine::Vec3& to,
                    const engine::Vec4& color = engine::Vec4(1.0f));
    static const std::vector<Line>& Lines() { return lines_; }
    static void Clear() { lines_.clear(); }

  private:
    static inline std::vector<Line> lines_;
};

}  // namespace render
