#pragma once

// A folder's entries read whole into memory, as the find service reports them: in the
// directory's order, each with whether it is a folder and its size. An entry whose name is
// longer than a name can be, or whose fstatat fails, is left out, as the find service skips it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/files/dir_stream.h"

struct ListedEntry {
    std::string_view name;
    bool directory;
    std::int64_t size; // 0 for a folder
};

class Listing {
public:
    // Reads the stream's entries, examining each relative to the stream's descriptor, until the
    // end, until the listing holds maxBytes (it is then incomplete, and the stream stands just
    // after the last entry it holds, at resumeAt), or until cancel is set (incomplete too).
    // Running out of memory throws std::bad_alloc with the listing incomplete and holding whole
    // entries only, or none; the entry being added is lost from the stream. Each thread keeps
    // a little room of its own (see listing.cpp) to gather small listings in.
    //
    // Without examine, entries the stream does not say are folders are not examined yet: the
    // listing holds their names, to be examined with Examine, and then Settle.
    void ReadFrom(DirStream& stream, std::size_t maxBytes,
                  const std::atomic<bool>* cancel = nullptr, bool examine = true);
    // Examines the entries from begin to end (indexes) left unexamined, relative to dirfd, the
    // folder's descriptor. Threads may examine ranges that do not overlap at the same time,
    // while nothing else uses the listing. Returns how many it examined (looked up).
    std::size_t Examine(int dirfd, std::size_t begin, std::size_t end);
    // Once every entry is examined: leaves out those that could not be, as ReadFrom does, and
    // says whether examining found folders a walk descends into that the stream had not said
    // were folders.
    bool Settle();

    std::size_t size() const { return m_entries.size(); }
    ListedEntry at(std::size_t i) const;
    // Whether the listing holds every entry of the folder.
    bool complete() const { return m_complete; }
    // How many of its entries a walk descends into (see IsDescended).
    std::size_t descended() const { return m_descended; }
    // Where the folder's stream stood when an incomplete listing stopped: the rest of the
    // folder is read from there.
    off_t resumeAt() const { return m_resumeAt; }
    // The memory the listing takes, roughly: its own object and its names' and records' room.
    std::size_t bytes() const;

private:
    struct Record {
        std::uint32_t nameOffset;
        std::uint16_t nameLength;
        bool directory;
        bool examined; // by Examine, not as it was read
        std::int64_t size;
    };
    // The size of an entry not examined yet, and of one that could not be.
    static constexpr std::int64_t kUnexamined = -1;
    static constexpr std::int64_t kGone = -2;
    // Why a read stopped: the folder's end, the cap, a cancel, or the room a thread keeps for
    // gathering listings filled.
    enum class Stop { End, Cap, Cancel, Spill };
    struct Spare;

    static Spare& ThreadSpare();
    Stop ReadInto(DirStream& stream, std::string& names, std::vector<Record>& entries,
                  std::size_t maxBytes, std::size_t spareLimit, const std::atomic<bool>* cancel,
                  bool examine);
    // Takes a copy of what spare gathered, in room of its exact size, or throws
    // std::bad_alloc and holds what it held.
    void Keep(const Spare& spare);

    std::string m_names;
    std::vector<Record> m_entries;
    bool m_complete = false;
    off_t m_resumeAt = 0;
    std::size_t m_descended = 0;
};

// True for an entry a walk descends into: a folder whose name does not begin with '.'.
inline bool IsDescended(const ListedEntry& entry) {
    return entry.directory && !entry.name.empty() && entry.name[0] != '.';
}
