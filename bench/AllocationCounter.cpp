/*
 * Replaces the global allocation functions with versions that count a call and then pass it on.
 * Operator new goes through the replaced malloc, so one successful new adds one to both totals.
 * Frees are not counted: the figures are calls made, not memory in use, and callers take the
 * difference of two readings.
 */
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
}

namespace {
std::atomic<std::size_t> gAllocations{0};
std::atomic<std::size_t> gMallocs{0};
thread_local std::size_t tMallocs = 0;  // initial-exec TLS of the executable: reading it never allocates

void countMalloc() {
    // Relaxed order is enough: the totals only have to add up, and no other data is published
    // through them.
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    ++tMallocs;
}
}  // namespace

namespace bench {
std::size_t allocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}
std::size_t mallocCount() {
    return gMallocs.load(std::memory_order_relaxed);
}
std::size_t mallocCountOfThisThread() {
    return tMallocs;
}
}  // namespace bench

extern "C" {
void* malloc(std::size_t size) {
    countMalloc();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    countMalloc();
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    countMalloc();
    return __libc_realloc(pointer, size);
}
}

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // A request for 0 bytes asks for 1, since malloc(0) may return null, which would be taken here
    // for a failure.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
