#pragma once

// One open enumeration of the find service (find.h), from FindFirstFileA to FindClose: the
// folder's stream, how the folder is found again when its descriptor must be given up
// (folder_open.h), and its place in the read-ahead (read_ahead_client.h).

#include <climits>
#include <memory>
#include <string>
#include <sys/types.h>
#include <variant>

#include "platform/base/unique_fd.h"
#include "platform/files/anchor.h"
#include "platform/files/dir_stream.h"
#include "platform/files/read_ahead_place.h"

struct Enumeration;

// How an enumeration finds its folder again when it must reopen it, which it does without
// following a link wherever it can. A folder found in an enumeration still open is reopened
// as its name there; one found in a folder whose enumeration has ended, as its leaf in that
// folder, the anchor; any other through its path.
struct InParent {
    Enumeration* parent;
    std::string name;
};
struct InAnchor {
    std::shared_ptr<Anchor> anchor;
    std::string leaf;
};
struct ThroughPath {};
using Origin = std::variant<ThroughPath, InParent, InAnchor>;

struct Enumeration {
    std::string folder; // the folder as the caller wrote it
    std::string pattern;
    bool matchAll = false;
    // The folder's identity. A folder opened while no other enumeration is open (each subfolder
    // a first listing queued) has nothing to be compared with yet, so its identity is read
    // only when first needed (Identify, in folder_open.cpp).
    bool identified = false;
    dev_t dev = 0;
    ino_t ino = 0;
    Origin origin;
    // The anchor this folder became when it was opened through its path.
    std::shared_ptr<Anchor> founded;
    char lastName[NAME_MAX + 1] = {};
    DirStream stream;
    ReadAheadPlace ahead;
    // Set when the enumeration gave up its descriptor for want of one: it gets one back as soon
    // as it can. One made from a worker's listing has none until something needs it.
    bool released = false;

    explicit Enumeration(UniqueFd fd) : stream(std::move(fd)) {}
};
