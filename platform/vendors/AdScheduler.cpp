/*
 * Turns delays into due times on the clock of the last pump, then runs what has come due, earliest
 * first.
 */
#include "platform/vendors/AdScheduler.h"

#include <algorithm>

namespace vendors {

void AdScheduler::After(double delaySeconds, std::function<void()> action) {
    // A negative delay counts as zero. With the last pump at 10.0, a delay of 0.5 is due at 10.5.
    pending_.push_back({now_ + std::max(delaySeconds, 0.0), sequence_++, std::move(action)});
}

void AdScheduler::After(double delaySeconds, std::function<void()> action, std::weak_ptr<const void> owner) {
    After(delaySeconds, [owner = std::move(owner), action = std::move(action)] {
        if (!owner.expired()) action();
    });
}

void AdScheduler::Pump(double now) {
    now_ = now;
    // Take the due entries out first: what they schedule waits for a later pump.
    std::vector<Entry> due;
    std::erase_if(pending_, [&](Entry& entry) {
        // The slack absorbs rounding: 0.1 + 0.2 lands just above 0.3, yet runs at 0.3.
        if (entry.due > now + 1e-9) return false;
        due.push_back(std::move(entry));
        return true;
    });
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (Entry& entry : due)
        entry.action();
}

}  // namespace vendors
