#pragma once
// What one transfer may cost. A server that sends too much, redirects forever, never answers or
// trickles a byte now and then ends the transfer as a connection error, without an answer, so
// that the callers' fallbacks (the shipped copies) serve instead of a wait without end.
#include <chrono>
#include <cstddef>

namespace services {

class Settings;

struct HttpLimits {
    std::size_t maxBodyBytes = 64u << 20;  // a larger body fails as a connection error
    long maxRedirects = 10;
    // The whole transfer, redirects included. Below headless.max_wait_seconds (30), so that a
    // headless run that waits for transfers sees the failure and its fallback, not its own bound.
    std::chrono::milliseconds timeout{20'000};
    std::chrono::milliseconds connectTimeout{10'000};  // each connection, name lookup included
    // Slower than this many bytes a second, on average over lowSpeedSeconds, and the transfer
    // fails: a server that answers nothing at all (a phone's dead network) is caught too.
    long lowSpeedBytesPerSecond = 1024;
    long lowSpeedSeconds = 10;

    // The defaults above, with each of http.timeout_seconds, http.connect_timeout_seconds,
    // http.low_speed_bytes_per_second and http.low_speed_seconds that is set and sane over its
    // default: seconds above 0 and up to a day, bytes a second above 0.
    static HttpLimits FromSettings(const Settings& settings);
};

}  // namespace services
