/*
 * Takes its figures as differences between the thread's running totals at construction and at the
 * last FrameEnded.
 */
#include "AllocationCounter.h"

#include "support/allocations/AllocationCount.h"

namespace bench {

uint64_t AllocationCounter::ThreadCount() {
    return support::AllocationsSoFar();
}

AllocationCounter::AllocationCounter()
    : startCount_(support::AllocationsSoFar()),
      startBytes_(support::AllocatedBytesSoFar()),
      endCount_(startCount_),
      endBytes_(startBytes_) {}

void AllocationCounter::FrameEnded() {
    const uint64_t count = support::AllocationsSoFar();
    // The end count still holds the previous mark, so a frame counts once however often it
    // allocated.
    if (count != endCount_) ++allocatingFrames_;
    endCount_ = count;
    endBytes_ = support::AllocatedBytesSoFar();
}

// The library divides each counter by the iterations: 30 allocations in 2 of 10 frames report 3
// per frame and 0.2 allocating frames.
void AllocationCounter::Report(benchmark::State& state) const {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(endCount_ - startCount_), benchmark::Counter::kAvgIterations);
    state.counters["bytes_per_frame"] =
        benchmark::Counter(static_cast<double>(endBytes_ - startBytes_), benchmark::Counter::kAvgIterations);
    state.counters["allocating_frames"] =
        benchmark::Counter(static_cast<double>(allocatingFrames_), benchmark::Counter::kAvgIterations);
    if (allocatingFrames_ > 0) state.SetLabel("frames allocate");
}

}  // namespace bench
