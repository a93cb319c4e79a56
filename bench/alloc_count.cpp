/*
 * Defines the allocation functions for the whole process: each request bumps one shared counter,
 * then goes to the C library, and subtracting two AllocationCount readings gives the cost of the
 * code between them.
 */
#include "bench/alloc_count.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

// The C library's allocator under its own names, which the definitions below forward to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {

std::atomic<std::uint64_t> g_allocations{0};

// Relaxed order still counts exactly across threads. Nothing here may allocate, or malloc would
// call itself.
void Count() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

std::uint64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

extern "C" {

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) {
    // Every call counts, even one that resizes in place or fails.
    Count();
    return __libc_realloc(p, size);
}

void free(void* p) {
    __libc_free(p);
}

void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    // With 8-byte pointers, 24 passes the first test, but 24 & 23 is 16, so it is refused
    // uncounted.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

} // extern "C"
