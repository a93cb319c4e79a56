#pragma once

// What the find service keeps from one call to the next, in one owner made at its first call.
// The read-ahead's workers list folders through descriptors that the open enumerations and the
// recent anchor hold, so the read-ahead is stopped, its workers joined, before those are
// destroyed: the members are declared in the order they are made and destroyed in the reverse.

#include <memory>
#include <vector>

#include "platform/files/read_ahead.h"

struct Anchor;
struct Enumeration;

class FindStatics {
public:
    // The find service's statics in this module; the first call makes them.
    static FindStatics& Get();

    FindStatics(const FindStatics&) = delete;
    FindStatics& operator=(const FindStatics&) = delete;
    ~FindStatics();

    // Every enumeration still open, oldest first. Walks nest, so the newest is the innermost.
    std::vector<std::unique_ptr<Enumeration>> open;
    // The folder most recently opened through its path, if any (folder_open.h).
    std::shared_ptr<Anchor> recentAnchor;

    // The read-ahead the find service uses (ReadAhead::Instance), made before these statics.
    ReadAhead& readAhead() const { return ReadAhead::Instance(); }

private:
    // Stops the read-ahead (ReadAhead::Instance) when destroyed: that of this module, made
    // before these statics and so destroyed after them, or the one the program's executable
    // shares with the program proper, which outlives them.
    struct StopsReadAhead {
        StopsReadAhead();
        ~StopsReadAhead();
    };

    FindStatics() = default;

    StopsReadAhead m_stopsReadAhead; // last, so destroyed first
};
