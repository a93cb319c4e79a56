#include "platform/files/find.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <variant>
#include <vector>

#include "platform/files/dir_stream.h"
#include "platform/files/mount_open.h"
#include "platform/files/path_resolve.h"
#include "platform/files/read_ahead.h"
#include "platform/files/wildcard.h"
#include "platform/text/codepage.h"

namespace {

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;

// The folder most recently opened through its path: folders found in it are reopened as names
// in it, so that none swapped for a link is followed, and its kept descriptor saves a lookup.
struct Anchor {
    std::string folder;
    dev_t dev = 0;
    ino_t ino = 0;
    UniqueFd fd;
    // The read-ahead begun at this folder, which lists folders below it through this folder's
    // descriptor: its enumeration's, then the kept one.
    std::uint64_t session = 0;
};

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
    // only when first needed: see Identify.
    bool identified = false;
    dev_t dev = 0;
    ino_t ino = 0;
    Origin origin;
    // The anchor this folder became when it was opened through its path.
    std::shared_ptr<Anchor> founded;
    char lastName[NAME_MAX + 1] = {};
    DirStream stream;
    // With read-ahead, the folder's entries in memory (all of them, or the first part, with
    // the rest still to come from the stream), and the folder's place in the read-ahead.
    std::unique_ptr<Listing> listing;
    std::size_t listed = 0;
    std::uint64_t session = 0;
    std::string aheadPath;
    // How many of the folders found in this one were looked up in the read-ahead: those are
    // forgotten there already.
    std::size_t aheadLookups = 0;
    // Set when the enumeration gave up its descriptor for want of one: it gets one back as soon
    // as it can. One made from a worker's listing has none until something needs it.
    bool released = false;

    explicit Enumeration(UniqueFd fd) : stream(std::move(fd)) {}
};

// Every enumeration still open, oldest first. Walks nest, so the newest is the innermost.
std::vector<std::unique_ptr<Enumeration>>& OpenEnumerations() {
    static std::vector<std::unique_ptr<Enumeration>> open;
    return open;
}

std::shared_ptr<Anchor>& RecentAnchor() {
    static std::shared_ptr<Anchor> anchor;
    return anchor;
}

// The read-ahead lists folders through descriptors that the open enumerations and the recent
// anchor hold, so it is made after them, to be destroyed, its workers joined, before them.
ReadAhead& Ahead() {
    OpenEnumerations();
    RecentAnchor();
    return ReadAhead::Instance();
}

// Gives up the read-ahead's descriptors, and then the recent anchor's kept descriptor unless it
// is inUse. True when anything was given up.
bool ReleaseKeptDescriptor(int inUse) {
    bool ended = Ahead().End();
    const auto& anchor = RecentAnchor();
    if (!anchor || !anchor->fd || anchor->fd.get() == inUse)
        return ended;
    anchor->fd.reset();
    return true;
}

void EndReadAhead(std::uint64_t session) {
    if (Ahead().Current(session))
        Ahead().End();
}

// Makes a folder just opened through its path the recent anchor; the one before gives up its
// descriptor even while enumerations found in it still refer to it.
const std::shared_ptr<Anchor>& FoundAnchor(std::string_view folder, dev_t dev, ino_t ino) {
    auto& recent = RecentAnchor();
    Ahead().End();
    if (recent)
        recent->fd.reset();
    recent = std::make_shared<Anchor>();
    recent->folder = std::string(folder);
    recent->dev = dev;
    recent->ino = ino;
    return recent;
}

struct SearchParts {
    std::string_view folder;
    std::string_view pattern;
};

SearchParts SplitSearch(std::string_view search) {
    std::size_t back = FindLastSingleByteChar(search, '\\');
    std::size_t slash = FindLastSingleByteChar(search, '/');
    std::size_t sep = back == std::string_view::npos    ? slash
                      : slash == std::string_view::npos ? back
                                                        : std::max(back, slash);
    if (sep == std::string_view::npos)
        return {"", search};
    // A separator in front of the pattern alone names the root.
    return {search.substr(0, sep == 0 ? 1 : sep), search.substr(sep + 1)};
}

// The part of folder after base and one separator, or an empty view when folder does not lie
// directly in base.
std::string_view LeafIn(std::string_view base, std::string_view folder) {
    if (base.empty() || folder.substr(0, base.size()) != base)
        return {};
    std::string_view rest = folder.substr(base.size());
    std::size_t last = LastCharOffset(base);
    bool baseEndsWithSeparator =
        base.size() - last == 1 && (base[last] == '\\' || base[last] == '/');
    if (!baseEndsWithSeparator) {
        if (rest.empty() || (rest[0] != '\\' && rest[0] != '/'))
            return {};
        rest.remove_prefix(1);
    }
    return rest;
}

// The innermost open enumeration when folder names the entry it returned last.
Enumeration* ParentOf(std::string_view folder) {
    auto& open = OpenEnumerations();
    if (open.empty())
        return nullptr;
    Enumeration& parent = *open.back();
    std::string_view leaf = LeafIn(parent.folder, folder);
    return !leaf.empty() && leaf == parent.lastName ? &parent : nullptr;
}

// Reads the folder's identity from its descriptor, unless it is known already. A detached
// enumeration always knows it, as it needs it to be reattached.
void Identify(Enumeration& e) {
    struct stat st {};
    if (e.identified || !e.stream.attached() || fstat(e.stream.fd(), &st) != 0)
        return;
    e.dev = st.st_dev;
    e.ino = st.st_ino;
    e.identified = true;
}

// Gives up the descriptor of the oldest enumeration that holds one, other than keep.
bool DetachOldest(const Enumeration* keep) {
    for (auto& e : OpenEnumerations()) {
        if (e.get() != keep && e->stream.attached()) {
            Identify(*e);
            e->stream.Release();
            e->released = true;
            return true;
        }
    }
    return false;
}

// openat, giving up the kept descriptor and then detaching older enumerations while
// descriptors run out. keep owns dirfd, if any. With crossing, also tells whether the name
// leads onto another mount.
int OpenAtFreeing(int dirfd, const char* name, int flags, const Enumeration* keep,
                  MountCrossing* crossing = nullptr) {
    for (;;) {
        int fd = crossing ? OpenAtTellingMount(dirfd, name, flags, *crossing)
                          : openat(dirfd, name, flags);
        if (fd >= 0 || (errno != EMFILE && errno != ENFILE))
            return fd;
        if (!ReleaseKeptDescriptor(dirfd) && !DetachOldest(keep))
            return fd;
    }
}

UniqueFd OpenPath(std::string_view folder) {
    return OpenFolderPath(folder, [](int dirfd, const char* name, int flags) {
        return OpenAtFreeing(dirfd, name, flags, nullptr);
    });
}

bool Reattach(Enumeration& e);

bool EnsureAttached(Enumeration& e) {
    return e.stream.attached() || Reattach(e);
}

bool IsFolder(int fd, dev_t dev, ino_t ino) {
    struct stat st {};
    return fd >= 0 && fstat(fd, &st) == 0 && st.st_dev == dev && st.st_ino == ino;
}

// Opens leaf, one name, in the anchor folder: through the kept descriptor, or else through the
// anchor's path, provided that still leads to the same folder (whose descriptor the recent
// anchor then keeps). Without a link to follow, a missing leaf sets errno to ENOENT and
// anything else to ELOOP.
UniqueFd OpenInAnchor(Anchor& anchor, std::string_view leaf) {
    char name[NAME_MAX + 1];
    if (leaf.size() > NAME_MAX) {
        errno = ENOENT;
        return UniqueFd();
    }
    *std::copy(leaf.begin(), leaf.end(), name) = '\0';
    UniqueFd reopened;
    if (!anchor.fd) {
        reopened = OpenPath(anchor.folder);
        if (!IsFolder(reopened.get(), anchor.dev, anchor.ino)) {
            errno = ENOENT;
            return UniqueFd();
        }
    }
    int base = anchor.fd ? anchor.fd.get() : reopened.get();
    UniqueFd fd(OpenAtFreeing(base, name, kOpenFlags | O_NOFOLLOW, nullptr));
    if (reopened && RecentAnchor().get() == &anchor)
        anchor.fd = std::move(reopened);
    return fd;
}

// Opens a folder found in parent, by its name there and without following it.
UniqueFd OpenInParent(Enumeration& parent, const char* name, MountCrossing* crossing = nullptr) {
    if (!EnsureAttached(parent))
        return UniqueFd();
    return UniqueFd(
        OpenAtFreeing(parent.stream.fd(), name, kOpenFlags | O_NOFOLLOW, &parent, crossing));
}

UniqueFd Reopen(const Origin& origin, const std::string& folder) {
    if (const auto* in = std::get_if<InParent>(&origin))
        return OpenInParent(*in->parent, in->name.c_str());
    if (const auto* in = std::get_if<InAnchor>(&origin))
        return OpenInAnchor(*in->anchor, in->leaf);
    return OpenPath(folder);
}

// Brings a detached enumeration back onto a descriptor of the same directory, continuing
// where it stood.
bool Reattach(Enumeration& e) {
    UniqueFd fd = Reopen(e.origin, e.folder);
    if (!IsFolder(fd.get(), e.dev, e.ino) || !e.stream.Reattach(std::move(fd)))
        return false;
    e.released = false;
    return true;
}

void ReattachThroughChild(Enumeration& parent, int childFd) {
    UniqueFd fd(OpenAtFreeing(childFd, "..", kOpenFlags, &parent));
    if (IsFolder(fd.get(), parent.dev, parent.ino) && parent.stream.Reattach(std::move(fd)))
        parent.released = false;
}

// True for a folder whose enumeration is open, or the folder such an enumeration was found in
// by an earlier listing: entering either again would close a cycle.
bool IsOpenFolder(dev_t dev, ino_t ino) {
    for (auto& e : OpenEnumerations()) {
        Identify(*e);
        if (e->dev == dev && e->ino == ino)
            return true;
        const auto* in = std::get_if<InAnchor>(&e->origin);
        if (in && in->anchor->dev == dev && in->anchor->ino == ino)
            return true;
    }
    return false;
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
        struct stat st; // filled by fstatat, read only when it succeeds
        if (fstatat(e.stream.fd(), entry.name.data(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        directory = S_ISDIR(st.st_mode);
        size = directory ? 0 : st.st_size;
    }
    Fill(e, {entry.name, directory, size}, data);
    return true;
}

bool Advance(Enumeration& e, WIN32_FIND_DATAA* data) {
    // Entries in memory need no descriptor; only the rest of a partial listing does.
    if (e.listing) {
        if (e.listed < e.listing->size()) {
            Fill(e, e.listing->at(e.listed++), data);
            return true;
        }
        if (e.listing->complete())
            return false;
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
        if (e.session && e.founded && (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            data->cFileName[0] != '.')
            Ahead().QueueInRoot(e.session, entry.name);
        return true;
    }
    return false;
}

// Where a folder the walker opened itself stands in the read-ahead: its root, which is streamed
// as without it, its subfolders queued as they are met; a folder whose listing was asked for
// already; or one whose listing is still to be asked for.
enum class Place { Root, Asked, Ask };

// Places a folder the walker opened itself in the read-ahead. A listing asked for here is taken
// if it is of the very folder the walker opened; otherwise the walker reads the listing now and
// queues its subfolders for the workers.
void PlaceAhead(Enumeration& e, std::uint64_t session, std::string path, Place place) {
    ReadAhead& ahead = Ahead();
    if (!session || (path.empty() && place != Place::Root))
        return;
    e.session = session;
    e.aheadPath = std::move(path);
    if (place == Place::Root)
        return;
    if (place == Place::Ask) {
        ReadAhead::Stamp read;
        e.listing = ahead.Take(session, e.aheadPath, read);
        struct stat st {};
        // The rest of a listing cut short is streamed from where the worker stopped.
        if (e.listing && fstat(e.stream.fd(), &st) == 0 && ReadAhead::Stamp::Of(st) == read &&
            (e.listing->complete() || e.stream.Seek(e.listing->resumeAt())))
            return;
        // What was read below another folder's listing is not wanted either.
        if (e.listing)
            ahead.Discard(session, e.aheadPath, *e.listing);
    }
    e.listing = std::make_unique<Listing>();
    e.listing->ReadFrom(e.stream, ReadAhead::kListingCap);
    ahead.Queue(session, e.aheadPath, *e.listing);
}

// The enumeration of a folder found in parent that a worker listed whole and that is unchanged
// since, or null when there is none (the folder is then the walker's to read). A worker opens a folder below the read-ahead's
// root refusing every link and every change of mount, so the folder is the parent's entry on
// the same mount, where no cycle can be: the enumeration needs no descriptor of its own until a
// subfolder not read ahead must be opened in it, and is then attached through its name in the
// parent, checked to be the folder the worker read.
std::unique_ptr<Enumeration> TakenAhead(Enumeration& parent, const SearchParts& parts,
                                        std::string& path) {
    ReadAhead::Stamp stamp;
    std::unique_ptr<Listing> listing = Ahead().Take(parent.session, path, stamp);
    if (!listing)
        return nullptr;
    // A folder removed, replaced or changed since its listing was read is read again, as the
    // walk without workers would read it now; so is what was read below it.
    if (!Ahead().Unchanged(parent.session, path, stamp)) {
        Ahead().Discard(parent.session, path, *listing);
        return nullptr;
    }
    auto e = std::make_unique<Enumeration>(UniqueFd());
    e->folder = std::string(parts.folder);
    e->pattern = std::string(parts.pattern);
    e->matchAll = true;
    e->identified = true;
    e->dev = stamp.dev;
    e->ino = stamp.ino;
    e->origin = InParent{&parent, parent.lastName};
    // The rest of a listing cut short is read once the enumeration is attached, from where the
    // worker stopped.
    e->stream.ResumeAt(listing->resumeAt());
    e->listing = std::move(listing);
    e->session = parent.session;
    e->aheadPath = std::move(path);
    return e;
}

Enumeration* Open(std::string_view search) {
    SearchParts parts = SplitSearch(search);
    if (parts.pattern.empty() || parts.folder.size() >= PATH_MAX)
        return nullptr;
    Enumeration* parent = ParentOf(parts.folder);
    auto& open = OpenEnumerations();
    // A folder whose name begins with '.' is never queued: the walk does not enter one.
    std::string aheadPath;
    if (parent && parent->session && parent->lastName[0] != '.' &&
        MatchesEverything(parts.pattern)) {
        ++parent->aheadLookups;
        aheadPath = ReadAhead::ChildPath(parent->aheadPath, parent->lastName);
        if (!aheadPath.empty()) {
            if (auto taken = TakenAhead(*parent, parts, aheadPath)) {
                open.push_back(std::move(taken));
                return open.back().get();
            }
        }
    }
    std::shared_ptr<Anchor> anchor = RecentAnchor();
    std::string_view leaf =
        parent || !anchor ? std::string_view() : LeafIn(anchor->folder, parts.folder);
    UniqueFd fd;
    MountCrossing crossing = MountCrossing::Unknown;
    if (parent) {
        // Only a name that leads down can be trusted to stay clear of the folders the walk is
        // in when it stays on the mount; "." and ".." lead to such folders directly.
        std::string_view name = parent->lastName;
        bool leadsDown = name != "." && name != "..";
        fd = OpenInParent(*parent, parent->lastName, leadsDown ? &crossing : nullptr);
    } else if (!leaf.empty()) {
        fd = OpenInAnchor(*anchor, leaf);
        if (!fd && errno == ENOENT)
            leaf = {};
    }
    bool throughPath = !parent && leaf.empty();
    if (throughPath)
        fd = OpenPath(parts.folder);
    // With no enumeration open and no anchor to record, nothing needs the folder's identity
    // now; nor for a name leading down that stays on its parent's mount, which cannot reach a
    // folder the walk is in.
    bool identify = throughPath || (!open.empty() && crossing != MountCrossing::None);
    struct stat st {};
    if (!fd || (identify && (fstat(fd.get(), &st) != 0 || IsOpenFolder(st.st_dev, st.st_ino))))
        return nullptr;
    auto e = std::make_unique<Enumeration>(std::move(fd));
    e->folder = std::string(parts.folder);
    e->pattern = std::string(parts.pattern);
    e->matchAll = MatchesEverything(parts.pattern);
    e->identified = identify;
    e->dev = st.st_dev;
    e->ino = st.st_ino;
    if (parent) {
        e->origin = InParent{parent, parent->lastName};
        PlaceAhead(*e, parent->session, std::move(aheadPath), Place::Asked);
    } else if (!throughPath) {
        if (e->matchAll && anchor->session)
            PlaceAhead(*e, anchor->session, ReadAhead::ChildPath("", leaf), Place::Ask);
        e->origin = InAnchor{std::move(anchor), std::string(leaf)};
    } else {
        e->founded = FoundAnchor(e->folder, st.st_dev, st.st_ino);
        if (e->matchAll)
            e->founded->session = Ahead().Begin(e->stream.fd());
        PlaceAhead(*e, e->founded->session, "", Place::Root);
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

} // namespace

HANDLE FindFirstFileA(LPCSTR searchString, WIN32_FIND_DATAA* data) {
    if (!searchString || !data)
        return INVALID_HANDLE_VALUE;
    Enumeration* e = Open(searchString);
    if (!e)
        return INVALID_HANDLE_VALUE;
    if (!Advance(*e, data)) {
        FindClose(e);
        return INVALID_HANDLE_VALUE;
    }
    return e;
}

BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data) {
    auto it = FindOpen(find);
    if (it == OpenEnumerations().rend() || !data)
        return FALSE;
    return Advance(**it, data) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE find) {
    auto& open = OpenEnumerations();
    auto it = FindOpen(find);
    if (it == open.rend())
        return FALSE;
    Enumeration& closing = **it;
    // A parent that gave up its descriptor gets one back through "..", which costs one call
    // where reopening it by name would cost one per level above it.
    const auto* in = std::get_if<InParent>(&closing.origin);
    // One that never had a descriptor is attached only if something needs it.
    if (in && in->parent->released && closing.stream.attached())
        ReattachThroughChild(*in->parent, closing.stream.fd());
    // The recent anchor keeps the descriptor of its own folder for the walks of the folders
    // found in it.
    if (closing.founded && closing.founded == RecentAnchor() && !closing.founded->fd)
        closing.founded->fd = closing.stream.Release();
    // The read-ahead lists through the descriptor that is about to close.
    if (closing.founded && closing.stream.attached())
        EndReadAhead(closing.founded->session);
    // A depth-first walk does not come back to the folders found in this one.
    if (closing.listing && !closing.aheadPath.empty() &&
        closing.aheadLookups < closing.listing->descended())
        Ahead().Discard(closing.session, closing.aheadPath, *closing.listing);
    // Enumerations found inside this one fall back on their paths.
    for (auto& e : open) {
        const auto* found = std::get_if<InParent>(&e->origin);
        if (found && found->parent == find)
            e->origin = ThroughPath{};
    }
    open.erase(std::next(it).base());
    return TRUE;
}

int OpenEnumerationCount() {
    return static_cast<int>(OpenEnumerations().size());
}

void FindReleaseKeptDescriptor() {
    ReleaseKeptDescriptor(-1);
}

void SetFindReadAheadWorkers(int count) {
    Ahead().SetWorkers(count);
}

void FindStopReadAhead() {
    Ahead().Stop();
    ReleaseKeptDescriptor(-1);
}

int FindReadAheadThreadCount() {
    return Ahead().RunningThreads();
}
