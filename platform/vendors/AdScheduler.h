#pragma once
// The clock of the simulated ad networks: what a network does later (a load that completes, an ad
// that closes) is scheduled here and happens on the main thread when the frame loop pumps it,
// on the frame clock (unscaled: ads run while the game is paused).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vendors {

class AdScheduler {
  public:
    // Runs `action` once `delaySeconds` of frame clock have passed (at the next pump at the earliest).
    void After(double delaySeconds, std::function<void()> action);
    // The same, but the action is dropped when `owner` is gone by then.
    void After(double delaySeconds, std::function<void()> action, std::weak_ptr<const void> owner);
    // Runs everything that is due at `now` (the frame clock), in the order it was scheduled.
    void Pump(double now);
    std::size_t Pending() const { return pending_.size(); }
    // The frame clock of the last pump, which delays count from.
    double now() const { return now_; }

  private:
    struct Entry {
        double due;
        uint64_t sequence;
        std::function<void()> action;
    };
    std::vector<Entry> pending_;
    double now_ = 0.0;
    uint64_t sequence_ = 0;
};

}  // namespace vendors
