#pragma once
// Counts heap allocations made by the whole program: global operator new is replaced in the bench, and
// so are malloc, calloc and realloc (glibc's own allocator does the work), which also count what C
// libraries such as SQLite allocate.
#include <cstddef>

namespace bench {
// Calls of operator new, on every thread.
std::size_t allocationCount();
// Calls of malloc, calloc and realloc (operator new's included), on every thread and on this one.
std::size_t mallocCount();
std::size_t mallocCountOfThisThread();
}  // namespace bench
