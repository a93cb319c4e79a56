#pragma once

// Running out of memory on demand, at any allocation. A test binary that links alloc_faults.cpp
// has every operator new of the process, on every thread, counted while it is armed and
// failed as told: with std::bad_alloc, or a null pointer from the forms that promise not to
// throw. Disarmed, allocation is as usual.

#include <cstdint>

// Which threads' allocations are counted and failed.
enum class FaultThreads {
    All,        // every thread's, the read-ahead's workers' included
    CallerOnly, // only those of the thread that arms the allocator
};

// Counts allocations from now on and fails the nth of them (1 is the next one), and with
// persistent every one after it too. An nth of 0 only counts.
void FailAllocations(std::uint64_t nth, bool persistent = false,
                     FaultThreads threads = FaultThreads::All);

// Disarms the allocator.
void StopFailingAllocations();

// Allocations since the allocator was last armed, failed ones included.
std::uint64_t AllocationsCounted();

// Allocations failed since the allocator was last armed.
std::uint64_t AllocationsFailed();
