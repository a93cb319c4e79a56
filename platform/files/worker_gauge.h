#pragma once

// How many workers the read-ahead wants, from how long its reads wait. A read of a folder on a
// local disk whose blocks are cached takes a few microseconds of the processor and waits for
// nothing; on storage with latency (a network share, a file system in user space, a busy disk)
// every lookup waits a round trip, and the processors idle unless many more reads are under
// way at once. So the count stays at its base while reads are quick, grows towards the count
// that keeps the processors as busy as they would be with quick reads, up to most, where they
// wait, and falls back to the base once they are quick again.
//
// Not thread-safe: the read-ahead counts reads under its lock.

#include <chrono>

class WorkerGauge {
public:
    // A read waiting this long on average, beyond the processor time it takes, is one the disk
    // or the network holds up: local reads, even of a cold disk's cached blocks, wait far
    // less. The count falls back once the waits are a quarter of it.
    static constexpr std::chrono::microseconds kSlowWait{500};
    static constexpr std::chrono::microseconds kQuickWait = kSlowWait / 4;

    // Starts over with base workers for quick reads and at most most (which is at least base).
    void Reset(int base, int most);

    // Counts one read that took wall of time, cpu of it on the processor. Returns whether the
    // count wanted changed.
    bool Count(std::chrono::nanoseconds wall, std::chrono::nanoseconds cpu);

    // The workers wanted now: base, or more while reads wait.
    int Wanted() const { return m_wanted; }

private:
    int m_base = 1;
    int m_most = 1;
    int m_wanted = 1;
    int m_reads = 0;
    // Running means of the last reads, in nanoseconds, each read weighing a sixteenth.
    double m_wall = 0;
    double m_cpu = 0;
};
