#include "support/allocations/AllocationCount.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Trivial, so reaching it from operator new needs no initialisation that could allocate.
struct ThreadAllocations {
    uint64_t count = 0;
    uint64_t bytes = 0;
};
thread_local ThreadAllocations allocations;

void* Allocate(std::size_t size, std::size_t alignment) {
    ++allocations.count;
    allocations.bytes += size;
    if (size == 0) size = 1;
    // aligned_alloc wants a size that is a multiple of the alignment.
    void* memory = alignment <= alignof(std::max_align_t)
                       ? std::malloc(size)
                       : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

}  // namespace

// The standard's default array and nothrow forms call these, so they count too.
void* operator new(std::size_t size) {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

namespace support {

uint64_t AllocationsSoFar() {
    return allocations.count;
}

uint64_t AllocatedBytesSoFar() {
    return allocations.bytes;
}

}  // namespace support
