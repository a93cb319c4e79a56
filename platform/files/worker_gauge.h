#pragma once

// How many workers the read-ahead wants, from how long the storage takes to answer. Opening a
// folder on a local disk whose blocks are cached takes a few microseconds; on storage with
// latency (a network share, a file system in user space, a busy disk) every lookup waits a round
// trip, and the processors idle unless many more reads are under way at once. So the count
// stays at its base while opens are quick, goes to the most the descriptors allow where most of
// them wait, and falls back to the base once they are quick again.
//
// What is timed is a worker's open of a folder (one lookup), or that open with the first read
// of the folder's names: work taking no lock and doing none of the program's, so that a busy
// processor's queue or the read-ahead's own lock does not pass for storage that waits. One open
// held up now and then, by a busy processor or a cold block, moves nothing: the count follows
// the share of the last opens that waited.
//
// Not thread-safe: the read-ahead counts opens under its lock.

#include <chrono>

class WorkerGauge {
public:
    // An open taking this long waited for the storage: a local one, even of a folder the
    // cache has not seen, takes far less unless the disk is very busy.
    static constexpr std::chrono::microseconds kSlowOpen{200};

    // Starts over with base workers for quick storage and at most most (at least base).
    void Reset(int base, int most);

    // Counts one open that took took. Returns whether the count wanted changed.
    bool Count(std::chrono::nanoseconds took);

    // The workers wanted now: base, or most while opens wait.
    int Wanted() const { return m_wanted; }

private:
    int m_base = 1;
    int m_most = 1;
    int m_wanted = 1;
    int m_opens = 0;
    // The share of the last opens that waited, each open weighing a sixteenth.
    double m_slow = 0;
};
