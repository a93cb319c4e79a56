/*
 * Replaces the process's operator new and delete with versions built on malloc and free, so that
 * chosen allocations can be made to fail. Each new asks Fails(), which, while armed, numbers the
 * allocation and compares the number with the one set by FailAllocations(). The settings and
 * counters are atomics because any thread may allocate at any moment. A test arms, runs the code
 * under test, disarms and then reads the counts, which stay until the next arming.
 */
#include "alloc_faults.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_bArmed{false};
std::atomic<std::uint64_t> g_nCounted{0};
std::atomic<std::uint64_t> g_nFailed{0};
std::atomic<std::uint64_t> g_nFailAt{0};
std::atomic<bool> g_bPersistent{false};
std::atomic<bool> g_bCallerOnly{false};
thread_local bool t_bCaller = false;

// Whether this allocation is one to fail.
bool Fails() {
    // The acquire pairs with the release store that arms, so a thread that sees the flag set also
    // sees the settings written before it.
    if (!g_bArmed.load(std::memory_order_acquire) ||
        (g_bCallerOnly.load(std::memory_order_relaxed) && !t_bCaller))
        return false;
    // fetch_add returns the old value, hence the + 1: the first allocation is number 1, and no two
    // threads get the same number.
    std::uint64_t n = g_nCounted.fetch_add(1, std::memory_order_relaxed) + 1;
    std::uint64_t at = g_nFailAt.load(std::memory_order_relaxed);
    // With at = 3, number 3 fails, and 4 onwards too if persistent; with at = 0 nothing fails.
    bool bFails = at != 0 && (n == at || (n > at && g_bPersistent.load(std::memory_order_relaxed)));
    if (bFails)
        g_nFailed.fetch_add(1, std::memory_order_relaxed);
    return bFails;
}

void* Allocate(std::size_t size) {
    if (Fails())
        return nullptr;
    // malloc(0) may return null, which would pass for a failure, so at least one byte is
    // requested.
    return std::malloc(size ? size : 1);
}

void* AllocateOrThrow(std::size_t size) {
    void* p = Allocate(size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

void FailAllocations(std::uint64_t nth, bool persistent, FaultThreads threads) {
    // Disarmed first, so that allocations on other threads are not measured against half-changed
    // settings; the flag is set again only after everything else is written.
    g_bArmed.store(false, std::memory_order_release);
    g_nCounted = 0;
    g_nFailed = 0;
    g_nFailAt = nth;
    g_bPersistent = persistent;
    g_bCallerOnly = threads == FaultThreads::CallerOnly;
    t_bCaller = true;
    g_bArmed.store(true, std::memory_order_release);
}

void StopFailingAllocations() {
    g_bArmed.store(false, std::memory_order_release);
}

std::uint64_t AllocationsCounted() {
    return g_nCounted.load(std::memory_order_relaxed);
}

std::uint64_t AllocationsFailed() {
    return g_nFailed.load(std::memory_order_relaxed);
}

// The replaceable allocation functions, each form the program or the standard library may
// call; the deallocation forms are replaced with them, so that what one allocates the other
// frees.
void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The size is not needed, as free() finds the block's extent itself.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
