/*
 * Starts from the default limits and passes each one as the fallback for its own key, so a bad
 * value affects that limit alone; body size and redirect count are not read from settings.
 */
#include "platform/services/HttpLimits.h"

#include <cmath>
#include <string_view>

#include "platform/services/Settings.h"

namespace services {
namespace {

constexpr double kDaySeconds = 24 * 60 * 60;

// A bound that is off, negative or beyond a day is a mistake in the settings; the default holds.
std::chrono::milliseconds Duration(const Settings& settings, std::string_view key,
                                   std::chrono::milliseconds fallback) {
    // The -1 makes an unset key fail the same range test as a bad value.
    const double seconds = settings.GetDouble(key, -1);
    if (seconds <= 0 || seconds > kDaySeconds) return fallback;
    // Rounds up so that a tiny positive bound, 0.0004 s, becomes 1 ms and not 0, which curl takes
    // as no bound set.
    return std::chrono::milliseconds(std::lround(std::ceil(seconds * 1000)));
}

long WholeSeconds(const Settings& settings, std::string_view key, long fallback) {
    const int seconds = settings.GetInt(key, -1);
    return seconds > 0 && seconds <= kDaySeconds ? seconds : fallback;
}

long Rate(const Settings& settings, std::string_view key, long fallback) {
    const int rate = settings.GetInt(key, -1);
    // Zero must not pass: curl would switch its low-speed check off.
    return rate > 0 ? rate : fallback;
}

}  // namespace

HttpLimits HttpLimits::FromSettings(const Settings& settings) {
    HttpLimits limits;
    limits.timeout = Duration(settings, "http.timeout_seconds", limits.timeout);
    limits.connectTimeout = Duration(settings, "http.connect_timeout_seconds", limits.connectTimeout);
    limits.lowSpeedBytesPerSecond =
        Rate(settings, "http.low_speed_bytes_per_second", limits.lowSpeedBytesPerSecond);
    limits.lowSpeedSeconds = WholeSeconds(settings, "http.low_speed_seconds", limits.lowSpeedSeconds);
    return limits;
}

}  // namespace services
