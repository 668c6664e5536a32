/*
 * Tests one value and overwrites it in place; NaN and the infinities are rejected, and a value
 * equal to `high` passes.
 */
#include "platform/navigation/SaneValue.h"

#include <cmath>
#include <string>

#include "platform/engine/EngineLog.h"

namespace navigation {

void KeepInRange(std::string_view owner, std::string_view name, float& value, float fallback, float high,
                 Zero zero) {
    const bool aboveZero = zero == Zero::Allowed ? value >= 0.0f : value > 0.0f;
    if (std::isfinite(value) && aboveZero && value <= high) return;
    // Logged before the overwrite, so the message shows the rejected value.
    engine::LogEngineError(std::string(owner) + ": " + std::string(name) + " " + std::to_string(value) +
                           " is out of range; using " + std::to_string(fallback));
    value = fallback;
}

}  // namespace navigation
