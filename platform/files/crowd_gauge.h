#pragma once

// Whether the lookups of names in one folder are answered side by side or one at a time, told
// by how long the workers take to examine a folder's entries alone and in a crowd. Some file
// systems answer one folder's lookups one at a time: the kernel sends them so to a FUSE file
// system that has not asked for parallel directory operations, and libfuse 3.14 never passes
// that request on (sshfs among those on it). There, workers helping to examine one folder only
// wait behind each other, and are better used reading other folders.
//
// Not safe to share between threads: the caller holds a lock.

#include <chrono>
#include <cstddef>

class CrowdGauge {
public:
    // Examiners of one folder at once that make a crowd.
    static constexpr int kCrowd = 4;
    // The ranges counted alone and in a crowd before the gauge tells anything.
    static constexpr int kAloneNeeded = 8;
    static constexpr int kCrowdNeeded = 16;

    // Starts over, knowing nothing.
    void Reset();

    // Counts entries examined in took by one of examiners examining the same folder at once,
    // the fewest there were over that time. A count of no entries counts nothing.
    void Count(int examiners, std::size_t entries, std::chrono::nanoseconds took);

    // Whether an entry examined in a crowd took more than kSlower times as long as one examined
    // alone, over enough of both to tell: false until then.
    bool OneAtATime() const { return m_oneAtATime; }
    static constexpr double kSlower = 2.5;

private:
    struct Sum {
        double nanoseconds = 0;
        double entries = 0;
        int ranges = 0;
        void Add(std::size_t n, std::chrono::nanoseconds took);
        double PerEntry() const { return nanoseconds / entries; }
    };
    Sum m_alone;
    Sum m_crowd;
    bool m_oneAtATime = false;
};
