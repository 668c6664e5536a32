#pragma once
// Heap allocations made by one thread, as counted by the program's own operator new (the
// allocation count library the tests use too). Each
// thread counts its own, so the figures of a frame on the main thread leave out the workers.
#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

class AllocationCounter {
  public:
    // Counts the calling thread's allocations from now on.
    AllocationCounter();

    // Marks the end of a frame: call it last in the loop body. What the benchmark library
    // allocates once the loop has ended comes after the last mark and is left out.
    void FrameEnded();

    // Sets `allocs_per_frame` and `bytes_per_frame`, over the benchmark's iterations, from what
    // the thread allocated up to the last frame's end, and `allocating_frames`, the share of
    // frames that allocated at all; the label says so when any did, for benches of frames that
    // should allocate nothing. Call both on the thread that made it.
    void Report(benchmark::State& state) const;

    // How many allocations the calling thread has made so far, for counting a part of a frame.
    static uint64_t ThreadCount();

  private:
    uint64_t startCount_;
    uint64_t startBytes_;
    uint64_t endCount_;
    uint64_t endBytes_;
    uint64_t allocatingFrames_ = 0;
};

}  // namespace bench
