#pragma once
// Counts heap allocations made by the whole program (global operator new is replaced in the bench).
#include <cstddef>

namespace bench {
std::size_t allocationCount();
}
