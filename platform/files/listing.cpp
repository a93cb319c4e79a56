#include "platform/files/listing.h"

#include <climits>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>

#include "platform/files/entry_stat.h"
#include "platform/files/per_thread.h"

namespace {

// A listing is gathered in buffers its thread keeps from one folder to the next, and then
// copied into room of its exact size: a folder's records and names are allocated once each,
// not grown step by step, which spares most of the allocator's work on a walk of many small
// folders. A folder larger than this is read on in the listing's own room, so that what a
// thread keeps stays small.
constexpr std::size_t kSpareLimit = 32 << 10;

} // namespace

struct Listing::Spare {
    std::string names;
    std::vector<Record> entries;
};

Listing::Spare& Listing::ThreadSpare() {
    return PerThread<Spare>::Get();
}

Listing::Stop Listing::ReadInto(DirStream& stream, std::string& names, std::vector<Record>& entries,
                                std::size_t maxBytes, std::size_t spareLimit,
                                const std::atomic<bool>* cancel, bool examine) {
    DirEntry entry{};
    for (;;) {
        std::size_t used = names.size() + entries.size() * sizeof(Record);
        if (used >= spareLimit)
            return Stop::Spill;
        if (&names == &m_names ? bytes() >= maxBytes : used >= maxBytes)
            return Stop::Cap;
        if (cancel && cancel->load(std::memory_order_relaxed))
            return Stop::Cancel;
        if (!stream.Next(entry))
            return Stop::End;
        if (entry.name.size() > NAME_MAX)
            continue;
        bool directory = entry.type == DT_DIR;
        std::int64_t size = 0;
        if (!directory && examine) {
            EntryStat st;
            if (!StatEntry(stream.fd(), entry.name.data(), st))
                continue;
            directory = st.directory;
            size = directory ? 0 : st.size;
        }
        if (!directory && !examine)
            size = kUnexamined;
        // The record goes in only with its name, so that a listing left by running out of
        // memory holds whole entries. A name to be examined later ends in a NUL there.
        std::size_t offset = names.size();
        names.append(entry.name);
        try {
            if (!examine)
                names.push_back('\0');
            entries.push_back({static_cast<std::uint32_t>(offset),
                               static_cast<std::uint16_t>(entry.name.size()), directory, false,
                               size});
        } catch (...) {
            names.resize(offset);
            throw;
        }
        // Counted here, by the thread that reads, so that the walker need not count.
        if (directory && entry.name[0] != '.')
            ++m_descended;
    }
}

void Listing::Keep(const Spare& spare) {
    std::string names(spare.names);
    std::vector<Record> entries(spare.entries.begin(), spare.entries.end());
    m_names.swap(names);
    m_entries.swap(entries);
}

void Listing::ReadFrom(DirStream& stream, std::size_t maxBytes, const std::atomic<bool>* cancel,
                       bool examine) {
    Stop stop = Stop::Spill;
    if (m_entries.empty() && m_names.empty()) {
        Spare& spare = ThreadSpare();
        spare.names.clear();
        spare.entries.clear();
        try {
            stop = ReadInto(stream, spare.names, spare.entries, maxBytes, kSpareLimit, cancel,
                            examine);
        } catch (const std::bad_alloc&) {
            // What was gathered is kept if there is room for it; the failure is told all the
            // same.
            try {
                Keep(spare);
            } catch (const std::bad_alloc&) {
                m_descended = 0;
            }
            throw;
        }
        Keep(spare);
    }
    if (stop == Stop::Spill)
        stop = ReadInto(stream, m_names, m_entries, maxBytes, SIZE_MAX, cancel, examine);
    if (stop == Stop::End)
        m_complete = true;
    else if (stop == Stop::Cap)
        m_resumeAt = stream.position();
}

std::size_t Listing::Examine(int dirfd, std::size_t begin, std::size_t end) {
    std::size_t examined = 0;
    for (std::size_t i = begin; i < end && i < m_entries.size(); ++i) {
        Record& r = m_entries[i];
        if (r.size != kUnexamined)
            continue;
        ++examined;
        EntryStat st;
        if (!StatEntry(dirfd, m_names.data() + r.nameOffset, st)) {
            r.size = kGone;
            continue;
        }
        r.directory = st.directory;
        r.examined = true;
        r.size = r.directory ? 0 : st.size;
    }
    return examined;
}

bool Listing::Settle() {
    bool found = false;
    std::size_t kept = 0;
    for (const Record& r : m_entries) {
        if (r.size == kGone || r.size == kUnexamined)
            continue;
        if (r.examined && r.directory && m_names[r.nameOffset] != '.') {
            ++m_descended;
            found = true;
        }
        m_entries[kept++] = r;
    }
    m_entries.resize(kept);
    return found;
}

ListedEntry Listing::at(std::size_t i) const {
    const Record& r = m_entries[i];
    return {std::string_view(m_names).substr(r.nameOffset, r.nameLength), r.directory, r.size};
}

std::size_t Listing::bytes() const {
    // The listing itself and the blocks of its names and records, each with the allocator's
    // header; names short enough to stay inside the string take no block.
    constexpr std::size_t kHeader = 2 * sizeof(std::size_t);
    static const std::size_t kInline = std::string().capacity();
    std::size_t names = m_names.capacity() > kInline ? m_names.capacity() + 1 + kHeader : 0;
    std::size_t records =
        m_entries.capacity() ? m_entries.capacity() * sizeof(Record) + kHeader : 0;
    return sizeof(Listing) + kHeader + names + records;
}
