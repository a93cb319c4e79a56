#pragma once

// Counts the heap allocations this process makes. The benchmark binary defines malloc and its
// relatives itself, forwarding to the C library's allocator, so every allocation is seen:
// operator new, the standard library's and the C library's own included.

#include <cstdint>

// Allocations (malloc, calloc, realloc, and the aligned forms) since the process started.
std::uint64_t AllocationCount();
