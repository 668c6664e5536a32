/*
 * Appends lines to one list shared by the whole program, in call order.
 */
#include "platform/render/DebugLines.h"

namespace render {

void DebugLines::Add(const engine::Vec3& from, const engine::Vec3& to, const engine::Vec4& color) {
    lines_.push_back({from, to, color});
}

}  // namespace render
