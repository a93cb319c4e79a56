#pragma once

// What the find service learns of an entry it examines: whether it is a folder, and its
// apparent size. Links are not followed: a link is an entry of its own.

#include <cstdint>

struct EntryStat {
    bool directory = false;
    std::int64_t size = 0;
};

// Examines name in the folder dirfd is open on. True with out filled, or false with errno set
// as fstatat sets it. Where the system looks the name up over a network or through a file
// system in user space, the attributes that lookup brought are taken as they are, without a
// second round trip to ask for them again. Safe to call from any thread.
bool StatEntry(int dirfd, const char* name, EntryStat& out);
