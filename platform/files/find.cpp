#include "platform/files/find.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "platform/files/entry_stat.h"
#include "platform/files/enumeration.h"
#include "platform/files/find_statics.h"
#include "platform/files/folder_open.h"
#include "platform/files/last_error.h"
#include "platform/files/read_ahead_client.h"
#include "platform/files/search_path.h"
#include "platform/files/wildcard.h"

namespace {

std::vector<std::unique_ptr<Enumeration>>& OpenEnumerations() {
    return FindStatics::Get().open;
}

void Fill(Enumeration& e, const ListedEntry& entry, WIN32_FIND_DATAA* data) {
    auto size = static_cast<std::uint64_t>(entry.size);
    data->dwFileAttributes = entry.directory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    std::memcpy(data->cFileName, entry.name.data(), entry.name.size());
    data->cFileName[entry.name.size()] = '\0';
    std::memcpy(e.lastName, entry.name.data(), entry.name.size());
    e.lastName[entry.name.size()] = '\0';
}

bool FillRecord(Enumeration& e, const DirEntry& entry, WIN32_FIND_DATAA* data) {
    bool directory = entry.type == DT_DIR;
    std::int64_t size = 0;
    if (!directory) {
        EntryStat st;
        if (!StatEntry(e.stream.fd(), entry.name.data(), st))
            return false;
        directory = st.directory;
        size = directory ? 0 : st.size;
    }
    Fill(e, {entry.name, directory, size}, data);
    return true;
}

bool Advance(Enumeration& e, WIN32_FIND_DATAA* data) {
    // Entries in memory need no descriptor; only the rest of a partial listing does.
    ListedEntry listed{};
    switch (NextListed(e, listed)) {
    case Listed::Entry:
        Fill(e, listed, data);
        // A top folder listed ahead: its subfolders were queued as the worker read them.
        if (e.founded && IsDescended(listed))
            e.founded->pending.Listed(listed.name);
        return true;
    case Listed::End:
        return false;
    case Listed::Stream:
        break;
    }
    if (!EnsureAttached(e))
        return false;
    DirEntry entry{};
    while (e.stream.Next(entry)) {
        if (entry.name.size() > NAME_MAX)
            continue;
        if (!e.matchAll && !MatchesPattern(e.pattern, entry.name))
            continue;
        if (!FillRecord(e, entry, data))
            continue;
        // The top folder's subfolders are walked later, each in a walk of its own.
        if (e.founded && (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            data->cFileName[0] != '.') {
            e.founded->pending.Listed(entry.name);
            QueueFoundInRoot(e, entry.name);
        }
        return true;
    }
    return false;
}

Enumeration* Open(std::string_view search) {
    std::shared_ptr<Anchor> anchor = FindStatics::Get().recentAnchor;
    Enumeration* parent = nullptr;
    std::string_view leaf;
    SearchParts parts = ReadSearch(search, anchor, parent, leaf);
    if (parts.pattern.empty() || parts.folder.size() >= PATH_MAX)
        return nullptr;
    auto& open = OpenEnumerations();
    // Room for the new enumeration is made first: once a read-ahead has begun at its
    // descriptor, nothing may fail before the enumeration is recorded.
    if (open.size() == open.capacity())
        open.reserve(2 * open.size() + 8);
    std::string aheadPath;
    if (parent) {
        if (auto taken = TakeReadAhead(*parent, parts, aheadPath)) {
            open.push_back(std::move(taken));
            return open.back().get();
        }
    }
    OpenedFolder opened = OpenFolderOf(parts, parent, anchor.get(), leaf);
    if (!opened.fd)
        return nullptr;
    const struct stat& st = opened.st;
    auto e = std::make_unique<Enumeration>(std::move(opened.fd));
    e->folder = std::string(parts.folder);
    e->pattern = std::string(parts.pattern);
    e->matchAll = MatchesEverything(parts.pattern);
    e->identified = opened.identified;
    e->dev = st.st_dev;
    e->ino = st.st_ino;
    if (parent) {
        e->origin = InParent{parent, parent->lastName};
        PlaceInParent(*e, *parent, std::move(aheadPath));
    } else if (!opened.throughPath) {
        PlaceInAnchor(*e, anchor->session, leaf);
        e->origin = InAnchor{std::move(anchor), std::string(leaf)};
    } else {
        std::uint64_t early = e->matchAll ? TakeOverEarly(st) : 0;
        e->founded = FoundAnchor(e->folder, st.st_dev, st.st_ino, early);
        PlaceAtRoot(*e, early);
    }
    open.push_back(std::move(e));
    return open.back().get();
}

// Walks nest, so the handle asked for is nearly always the innermost one.
auto FindOpen(HANDLE find) {
    auto& open = OpenEnumerations();
    if (!open.empty() && open.back().get() == find)
        return open.rbegin();
    return std::find_if(open.rbegin(), open.rend(), [&](auto& e) { return e.get() == find; });
}

// Memory ran out inside the find service: the call that met it fails as an enumeration that
// cannot be read, and the read-ahead is ended, giving back the listings it holds; later walks
// read their folders themselves until the next top folder begins another.
void OutOfMemory() {
    EndReadAhead();
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
}

// What FindClose does before it forgets the enumeration: all of it but the last step may be
// left undone when memory runs out, and none of it throws.
void Finish(Enumeration& closing) {
    try {
        HandBackDescriptors(closing);
        LeaveReadAhead(closing);
    } catch (const std::bad_alloc&) {
        OutOfMemory();
    }
    ForgetParent(closing);
}

} // namespace

HANDLE FindFirstFileA(LPCSTR searchString, WIN32_FIND_DATAA* data) {
    if (!searchString || !data) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    Enumeration* e = nullptr;
    try {
        // A folder that would close a cycle is refused without a system error: it fails as a
        // missing one does.
        errno = 0;
        e = Open(searchString);
        if (!e) {
            SetLastError(errno ? LastErrorFromErrno(errno) : ERROR_PATH_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        if (Advance(*e, data))
            return e;
        SetLastError(ERROR_FILE_NOT_FOUND);
    } catch (const std::bad_alloc&) {
        OutOfMemory();
    }
    if (e)
        FindClose(e);
    return INVALID_HANDLE_VALUE;
}

BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data) {
    auto it = FindOpen(find);
    if (it == OpenEnumerations().rend() || !data)
        return FALSE;
    try {
        if (Advance(**it, data))
            return TRUE;
        SetLastError(ERROR_NO_MORE_FILES);
    } catch (const std::bad_alloc&) {
        OutOfMemory();
    }
    return FALSE;
}

BOOL FindClose(HANDLE find) {
    auto& open = OpenEnumerations();
    auto it = FindOpen(find);
    if (it == open.rend())
        return FALSE;
    Finish(**it);
    open.erase(std::next(it).base());
    return TRUE;
}

int OpenEnumerationCount() {
    return static_cast<int>(OpenEnumerations().size());
}

void FindReleaseKeptDescriptor() {
    ReleaseKeptDescriptor(-1);
}
