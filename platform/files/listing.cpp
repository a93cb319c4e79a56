#include "platform/files/listing.h"

#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

void Listing::ReadFrom(DirStream& stream, std::size_t maxBytes, const std::atomic<bool>* cancel) {
    DirEntry entry{};
    while (bytes() < maxBytes) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return;
        if (!stream.Next(entry)) {
            m_complete = true;
            return;
        }
        if (entry.name.size() > NAME_MAX)
            continue;
        bool directory = entry.type == DT_DIR;
        std::int64_t size = 0;
        if (!directory) {
            struct stat st; // filled by fstatat, read only when it succeeds
            if (fstatat(stream.fd(), entry.name.data(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            directory = S_ISDIR(st.st_mode);
            size = directory ? 0 : st.st_size;
        }
        // The record goes in only with its name, so that a listing left by running out of
        // memory holds whole entries.
        std::size_t offset = m_names.size();
        m_names.append(entry.name);
        try {
            m_entries.push_back({static_cast<std::uint32_t>(offset),
                                 static_cast<std::uint16_t>(entry.name.size()), directory, size});
        } catch (...) {
            m_names.resize(offset);
            throw;
        }
        // Counted here, by the thread that reads, so that the walker need not count.
        if (directory && entry.name[0] != '.')
            ++m_descended;
    }
    m_resumeAt = stream.position();
}

ListedEntry Listing::at(std::size_t i) const {
    const Record& r = m_entries[i];
    return {std::string_view(m_names).substr(r.nameOffset, r.nameLength), r.directory, r.size};
}

std::size_t Listing::bytes() const {
    return m_names.capacity() + m_entries.capacity() * sizeof(Record);
}
