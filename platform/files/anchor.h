#pragma once

// The folder most recently opened through its path, the top of a walk: the folders found in it
// are reopened as names in it, so that none swapped for a link is followed, and its kept
// descriptor saves a lookup (folder_open.h).

#include <cstdint>
#include <string>
#include <sys/types.h>

#include "platform/base/unique_fd.h"
#include "platform/files/pending_names.h"

struct Anchor {
    std::string folder; // the folder as the caller wrote it
    dev_t dev = 0;
    ino_t ino = 0;
    // Kept open after the folder's own enumeration has ended, until another folder takes the
    // anchor's place or descriptors run out.
    UniqueFd fd;
    // The read-ahead begun at this folder, which lists folders below it through this folder's
    // descriptor: its enumeration's, then the kept one.
    std::uint64_t session = 0;
    // The subfolders its enumeration handed out that no walk has entered yet.
    PendingNames pending;
};
