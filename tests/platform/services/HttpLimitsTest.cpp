/*
 * Checks how transfer limits are derived from text settings. Each case applies at most one
 * override to fresh settings, converts them, and compares all four limits, so a setting that leaks
 * into another limit shows as well as one that is misread.
 */
#include "platform/services/HttpLimits.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/Settings.h"

namespace {

using services::HttpLimits;
using namespace std::chrono_literals;

// An empty line applies no override, which gives the plain defaults. Applying must succeed even
// for values such as "soon": the settings store takes any of these texts, and it is FromSettings
// that turns the bad ones down.
HttpLimits FromOverride(const std::string& line) {
    services::Settings settings;
    if (!line.empty()) {
        EXPECT_TRUE(settings.ApplyOverride(line)) << line;
    }
    return HttpLimits::FromSettings(settings);
}

// A bound the settings would turn off or make absurd keeps its default: no setting can bring back
// a transfer that waits for ever.
TEST(HttpLimitsTest, SaneSettingsOverTheDefaultsOthersIgnored) {
    struct Case {
        std::string setting;
        std::chrono::milliseconds timeout;
        std::chrono::milliseconds connectTimeout;
        long lowSpeedBytesPerSecond;
        long lowSpeedSeconds;
    };
    // The edges matter here. 0.0001 s is a tenth of a millisecond and becomes 1 ms rather than 0,
    // 86400 s is the largest value accepted and 86401 falls back to the default, and the low speed
    // time takes whole seconds, so 1.5 is ignored.
    const Case cases[] = {
        {"", 20s, 10s, 1024, 10},
        {"http.timeout_seconds=2.5", 2500ms, 10s, 1024, 10},
        {"http.timeout_seconds=0.0001", 1ms, 10s, 1024, 10},
        {"http.timeout_seconds=86400", 86400s, 10s, 1024, 10},
        {"http.connect_timeout_seconds=3", 20s, 3s, 1024, 10},
        {"http.low_speed_bytes_per_second=1", 20s, 10s, 1, 10},
        {"http.low_speed_seconds=2", 20s, 10s, 1024, 2},
        {"http.timeout_seconds=0", 20s, 10s, 1024, 10},
        {"http.timeout_seconds=-5", 20s, 10s, 1024, 10},
        {"http.timeout_seconds=86401", 20s, 10s, 1024, 10},
        {"http.timeout_seconds=inf", 20s, 10s, 1024, 10},
        {"http.timeout_seconds=soon", 20s, 10s, 1024, 10},
        {"http.connect_timeout_seconds=0", 20s, 10s, 1024, 10},
        {"http.low_speed_bytes_per_second=0", 20s, 10s, 1024, 10},
        {"http.low_speed_seconds=0", 20s, 10s, 1024, 10},
        {"http.low_speed_seconds=1.5", 20s, 10s, 1024, 10},
        {"http.low_speed_seconds=86401", 20s, 10s, 1024, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const HttpLimits limits = FromOverride(c.setting);
        EXPECT_EQ(limits.timeout, c.timeout);
        EXPECT_EQ(limits.connectTimeout, c.connectTimeout);
        EXPECT_EQ(limits.lowSpeedBytesPerSecond, c.lowSpeedBytesPerSecond);
        EXPECT_EQ(limits.lowSpeedSeconds, c.lowSpeedSeconds);
    }
}

}  // namespace
