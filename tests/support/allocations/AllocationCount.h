#pragma once
// The calling thread's heap allocations, counted by this library's own operator new: for tests that
// a warm path allocates nothing, and the benchmarks' figures. It replaces operator new for the
// whole program, so it is linked only into the programs that use it.
#include <cstdint>

namespace support {

// How many allocations the calling thread has made so far, and how many bytes they asked for.
uint64_t AllocationsSoFar();
uint64_t AllocatedBytesSoFar();

}  // namespace support
