#pragma once
// Authored numbers checked once, where they enter navigation: a value out of its range is an
// error line naming its owner, and the default takes its place.
#include <string_view>

namespace navigation {

enum class Zero { Allowed, NotAllowed };

// Replaces `value` with `fallback` unless it is finite and in (0, high], or [0, high] where zero
// is allowed.
void KeepInRange(std::string_view owner, std::string_view name, float& value, float fallback, float high,
                 Zero zero = Zero::NotAllowed);

}  // namespace navigation
