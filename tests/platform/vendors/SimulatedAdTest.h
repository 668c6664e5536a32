#pragma once
// What the tests of the simulated ad networks share: the networks' clock (an ad scheduler pumped
// by hand) and screen, fresh for each case, and what the game heard with the time it heard it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/vendors/AdScheduler.h"
#include "platform/vendors/SimulatedNetwork.h"

namespace vendors {
// Only in the vendors' test program, so that other test programs may print it their own way.
inline void PrintTo(const AdDisplay::Shown& shown, std::ostream* os) {
    *os << shown.network << ":" << shown.kind << " closing at " << shown.closesAt;
}
}  // namespace vendors

namespace vendorstest {

// One event as the game heard it, with the frame-clock time it came at.
struct Heard {
    std::string what;
    double at;
    bool operator==(const Heard&) const = default;
};
inline void PrintTo(const Heard& heard, std::ostream* os) {
    *os << '"' << heard.what << "\"@" << heard.at;
}

class SimulatedAdTest : public testing::Test {
  protected:
    // A fresh clock and screen, nothing heard yet; returns `behaviour` with the case's load and ad
    // lengths.
    vendors::NetworkBehaviour Fresh(vendors::NetworkBehaviour behaviour, double loadSeconds,
                                    double adSeconds) {
        scheduler = {};
        display = {};
        heard.clear();
        now = 0.0;
        behaviour.loadSeconds = loadSeconds;
        behaviour.adSeconds = adSeconds;
        return behaviour;
    }
    // Quarter-second steps up to `end`, the scheduler pumped at each.
    void RunTo(double end) {
        while (now + 0.25 <= end + 1e-9) {
            now += 0.25;
            scheduler.Pump(now);
        }
    }
    // One pump, at `time`.
    void At(double time) { scheduler.Pump(time); }
    void Hear(const std::string& what) { heard.push_back({what, now}); }

    vendors::AdScheduler scheduler;
    vendors::AdDisplay display;
    std::vector<Heard> heard;
    double now = 0.0;
};

}  // namespace vendorstest
