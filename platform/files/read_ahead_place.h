#pragma once

// Where an enumeration stands in the read-ahead (read_ahead_client.h). Only the read-ahead's
// client reads or writes it; an enumeration outside any read-ahead session leaves it empty.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/listing.h"

struct ReadAheadPlace {
    // The folder's entries in memory (all of them, or the first part, with the rest still to
    // come from the enumeration's stream), and how many of them were handed out.
    std::unique_ptr<Listing> listing;
    std::size_t listed = 0;
    // The session the folder was listed or queued in, 0 for none, and the folder's path
    // relative to that session's root.
    std::uint64_t session = 0;
    std::string path;
    // The folder's place in the walk's order in that session, which its subfolders queued
    // begin with; and that of the folder last looked up in it and not taken, for the walker to
    // queue its subfolders with when it reads that folder itself.
    std::string order;
    std::string foundOrder;
    // How many of the folders found in this one were looked up in the read-ahead: those are
    // forgotten there already.
    std::size_t lookups = 0;
};
