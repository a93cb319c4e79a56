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
#include <variant>
#include <vector>

#include "platform/files/dir_stream.h"
#include "platform/files/last_error.h"
#include "platform/files/mount_open.h"
#include "platform/files/path_resolve.h"
#include "platform/files/pending_names.h"
#include "platform/files/read_ahead.h"
#include "platform/files/search_path.h"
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
    // The subfolders its enumeration handed out that no walk has entered yet.
    PendingNames pending;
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

// Stops the read-ahead as the statics of this module are destroyed, for one that outlives
// them: the one the program's executable shares with the program proper.
struct StopsAtExit {
    ~StopsAtExit() { ReadAhead::Instance().Stop(); }
};

// The read-ahead lists folders through descriptors that the open enumerations and the recent
// anchor hold, so it is made, and told to stop, after them, to be stopped, its workers joined,
// before they are destroyed; the stop is made after the read-ahead, to come before its end.
ReadAhead& Ahead() {
    OpenEnumerations();
    RecentAnchor();
    ReadAhead& ahead = ReadAhead::Instance();
    static StopsAtExit stops;
    return ahead;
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
// descriptor even while enumerations found in it still refer to it. The new anchor is made
// whole before it takes the place of the one before, so that running out of memory leaves that
// one as it was.
// A read-ahead begun early at this folder (session) goes on: it lists through a descriptor
// of its own.
const std::shared_ptr<Anchor>& FoundAnchor(std::string_view folder, dev_t dev, ino_t ino,
                                           std::uint64_t session) {
    auto fresh = std::make_shared<Anchor>();
    fresh->folder = std::string(folder);
    fresh->dev = dev;
    fresh->ino = ino;
    auto& recent = RecentAnchor();
    if (!session)
        Ahead().End();
    if (recent)
        recent->fd.reset();
    recent = std::move(fresh);
    return recent;
}

// The innermost open enumeration and the length of the folder in search, when search is the
// walker's join of the entry that enumeration returned last, then a pattern. The enumeration
// knows the name, so its joined path is recognised as the join wrote it, before the text is
// read for separators: a name may end in '\' or in a lone lead byte, or be '\' alone.
Enumeration* ParentOf(std::string_view search, std::size_t& folderLength) {
    auto& open = OpenEnumerations();
    if (open.empty())
        return nullptr;
    Enumeration& parent = *open.back();
    folderLength = JoinedLength(search, parent.folder, parent.lastName);
    if (folderLength == std::string_view::npos || PatternAfter(search, folderLength).empty())
        return nullptr;
    return &parent;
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
// anything else to ELOOP; an anchor whose path no longer leads to its folder sets ESTALE.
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
            errno = ESTALE;
            return UniqueFd();
        }
    }
    int base = anchor.fd ? anchor.fd.get() : reopened.get();
    UniqueFd fd(OpenAtFreeing(base, name, kOpenFlags | O_NOFOLLOW, nullptr));
    // A name missing from the kept descriptor's folder may be there in a folder that took the
    // anchor's place at its path.
    if (!fd && errno == ENOENT && !reopened) {
        bool moved = !IsFolder(OpenPath(anchor.folder).get(), anchor.dev, anchor.ino);
        errno = moved ? ESTALE : ENOENT;
    }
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

// True for a folder that a walk must not enter: one whose enumeration is open, one that such an
// enumeration was found in, or listedIn, the folder whose listing named it, if any.
bool ClosesCycle(dev_t dev, ino_t ino, const Anchor* listedIn) {
    return IsOpenFolder(dev, ino) || (listedIn && listedIn->dev == dev && listedIn->ino == ino);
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

// Queues a subfolder of the root for the workers. Without the memory to queue it, the walker
// reads it itself when it gets there, so the entry is returned all the same.
void QueueInRootIfRoom(std::uint64_t session, std::string_view name) {
    try {
        Ahead().QueueInRoot(session, name);
    } catch (const std::bad_alloc&) {
    }
}

bool Advance(Enumeration& e, WIN32_FIND_DATAA* data) {
    // Entries in memory need no descriptor; only the rest of a partial listing does.
    if (e.listing) {
        if (e.listed < e.listing->size()) {
            ListedEntry entry = e.listing->at(e.listed++);
            Fill(e, entry, data);
            // A top folder listed ahead: its subfolders were queued as the worker read them.
            if (e.founded && IsDescended(entry))
                e.founded->pending.Listed(entry.name);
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
        if (e.founded && (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            data->cFileName[0] != '.')
            e.founded->pending.Listed(entry.name);
        // The top folder's subfolders are walked later, each in a walk of its own.
        if (e.session && e.founded && (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            data->cFileName[0] != '.')
            QueueInRootIfRoom(e.session, entry.name);
        return true;
    }
    return false;
}

// Forgets what was read below the subfolders of a listing. Without the memory to find them all,
// some stay held until the read-ahead ends, which is harmless: the walk does not ask for them.
void Forget(std::uint64_t session, std::string_view path, const Listing& listing) {
    try {
        Ahead().Discard(session, path, listing);
    } catch (const std::bad_alloc&) {
    }
}

// Where a folder the walker opened itself stands in the read-ahead: its root, which is streamed
// as without it, its subfolders queued as they are met; the root of a read-ahead begun early,
// whose listing is taken like any other's when it is still the folder's; a folder whose listing
// was asked for already; or one whose listing is still to be asked for.
enum class Place { Root, EarlyRoot, Asked, Ask };

// Takes the listing read ahead for the folder the walker opened itself, when there is one and
// it is of that very folder as it is now: the rest of a listing cut short is then streamed from
// where the worker stopped. Returns the listing not taken, if any, so that what was read below
// it can be forgotten.
std::unique_ptr<Listing> TakeListingOfOpened(Enumeration& e, ReadAhead& ahead) {
    ReadAhead::Stamp read;
    e.listing = ahead.Take(e.session, e.aheadPath, read);
    struct stat st {};
    if (e.listing && fstat(e.stream.fd(), &st) == 0 && ReadAhead::Stamp::Of(st) == read &&
        (e.listing->complete() || e.stream.Seek(e.listing->resumeAt())))
        return nullptr;
    return std::move(e.listing);
}

// Places a folder the walker opened itself in the read-ahead. A listing asked for here is taken
// if it is of the very folder the walker opened; otherwise the walker reads the listing now and
// queues its subfolders for the workers, or streams the root.
void PlaceAhead(Enumeration& e, std::uint64_t session, std::string path, Place place) {
    ReadAhead& ahead = Ahead();
    if (!session || (path.empty() && place != Place::Root && place != Place::EarlyRoot))
        return;
    e.session = session;
    e.aheadPath = std::move(path);
    if (place == Place::Root)
        return;
    // Otherwise the root is streamed: folders read ahead from an older listing of it are each
    // checked as they are taken, and the walker reads those it does not find.
    if (place == Place::EarlyRoot) {
        TakeListingOfOpened(e, ahead);
        return;
    }
    if (place == Place::Ask) {
        std::unique_ptr<Listing> stale = TakeListingOfOpened(e, ahead);
        if (e.listing)
            return;
        // What was read below another folder's listing is not wanted either.
        if (stale)
            Forget(session, e.aheadPath, *stale);
    }
    e.listing = std::make_unique<Listing>();
    e.listing->ReadFrom(e.stream, ReadAhead::kListingCap);
    // Subfolders that cannot be queued are read by the walker when it gets to them.
    try {
        ahead.Queue(session, e.aheadPath, *e.listing);
    } catch (const std::bad_alloc&) {
    }
}

// The enumeration of a folder found in parent that a worker listed whole and that is unchanged
// since, or null when there is none (the folder is then the walker's to read). A worker opens a
// folder below the read-ahead's root refusing every link and every change of mount, so the folder
// is the parent's entry on the same mount, where no cycle can be: the enumeration needs no
// descriptor of its own until a subfolder not read ahead must be opened in it, and is then attached
// through its name in the parent, checked to be the folder the worker read.
std::unique_ptr<Enumeration> TakenAhead(Enumeration& parent, const SearchParts& parts,
                                        std::string& path) {
    ReadAhead::Stamp stamp;
    std::unique_ptr<Listing> listing = Ahead().Take(parent.session, path, stamp);
    if (!listing)
        return nullptr;
    // A folder removed, replaced or changed since its listing was read is read again, as the
    // walk without workers would read it now; so is what was read below it.
    if (!Ahead().Unchanged(parent.session, path, stamp)) {
        Forget(parent.session, path, *listing);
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

// Reads search as the folder it names and the pattern: as the join of the entry the innermost
// enumeration returned last (parent), as the join of a name the recent anchor handed out that
// no walk has entered yet (leaf), or else as text. Either name is struck off the anchor's
// names still to be walked.
SearchParts ReadSearch(std::string_view search, const std::shared_ptr<Anchor>& anchor,
                       Enumeration*& parent, std::string_view& leaf) {
    std::size_t folderLength = 0;
    parent = ParentOf(search, folderLength);
    if (parent) {
        if (parent->founded)
            parent->founded->pending.Walked(parent->lastName);
        return {search.substr(0, folderLength), PatternAfter(search, folderLength), ""};
    }
    if (auto reading = anchor ? ReadLeaf(search, anchor->folder) : std::nullopt) {
        leaf = anchor->pending.Take(*reading);
        if (!leaf.empty()) {
            auto end = static_cast<std::size_t>(leaf.data() + leaf.size() - search.data());
            return {search.substr(0, end), reading->pattern, ""};
        }
    }
    return SplitSearch(search);
}

// Opens leaf, one name, in the folder that path leads to now, without following it.
UniqueFd OpenLeafThroughPath(std::string_view folder, std::string_view leaf) {
    UniqueFd dir = OpenPath(folder);
    if (!dir || leaf.size() > NAME_MAX)
        return UniqueFd();
    std::string name(leaf);
    return UniqueFd(OpenAtFreeing(dir.get(), name.c_str(), kOpenFlags | O_NOFOLLOW, nullptr));
}

Enumeration* Open(std::string_view search) {
    std::shared_ptr<Anchor> anchor = RecentAnchor();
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
        // A name missing from its folder is missing: no other reading of the path is tried.
        // Only when the anchor's path leads to another folder now (a new scan of a folder
        // inside it) is the name looked up there.
        if (!fd && errno == ESTALE) {
            fd = OpenLeafThroughPath(anchor->folder, leaf);
            leaf = {};
        }
    } else {
        fd = OpenPath(parts.folder);
        // The join adds no separator after a '\' that ends a folder, so a search string that
        // reads as a folder and an added separator may be one whose folder ends in that '\'.
        if (!fd && errno == ENOENT && !parts.folderWithSeparator.empty()) {
            parts.folder = parts.folderWithSeparator;
            fd = OpenPath(parts.folder);
        }
    }
    bool throughPath = !parent && leaf.empty();
    // A subfolder listed in the anchor, one name leading down from it, may be the anchor itself
    // bound onto it, even with no enumeration open: its identity is always read. Otherwise,
    // with no enumeration open and no anchor to record, nothing needs the folder's identity
    // now; nor for a name leading down that stays on its parent's mount, which cannot reach a
    // folder the walk is in.
    bool listedInAnchor = !parent && !throughPath && leaf.find('/') == std::string_view::npos &&
                          leaf != "." && leaf != "..";
    bool identify =
        throughPath || listedInAnchor || (!open.empty() && crossing != MountCrossing::None);
    struct stat st {};
    if (!fd ||
        (identify && (fstat(fd.get(), &st) != 0 ||
                      ClosesCycle(st.st_dev, st.st_ino, listedInAnchor ? anchor.get() : nullptr))))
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
        std::uint64_t early = e->matchAll ? Ahead().TakeOver(st) : 0;
        e->founded = FoundAnchor(e->folder, st.st_dev, st.st_ino, early);
        if (early)
            e->founded->session = early;
        else if (e->matchAll)
            e->founded->session = Ahead().Begin(e->stream.fd());
        PlaceAhead(*e, e->founded->session, "", early ? Place::EarlyRoot : Place::Root);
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
    Ahead().End();
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
}

// What FindClose does before it forgets the enumeration: all of it may be left undone when
// memory runs out, and none of it throws.
void Finish(Enumeration& closing, HANDLE find) {
    try {
        // A parent that gave up its descriptor gets one back through "..", which costs one
        // call where reopening it by name would cost one per level above it.
        const auto* in = std::get_if<InParent>(&closing.origin);
        // One that never had a descriptor is attached only if something needs it.
        if (in && in->parent->released && closing.stream.attached())
            ReattachThroughChild(*in->parent, closing.stream.fd());
        // The recent anchor keeps the descriptor of its own folder for the walks of the
        // folders found in it.
        if (closing.founded && closing.founded == RecentAnchor() && !closing.founded->fd)
            closing.founded->fd = closing.stream.Release();
        // The read-ahead lists through the descriptor that is about to close.
        if (closing.founded && closing.stream.attached())
            EndReadAhead(closing.founded->session);
        // A depth-first walk does not come back to the folders found in this one.
        if (closing.listing && !closing.aheadPath.empty() &&
            closing.aheadLookups < closing.listing->descended())
            Forget(closing.session, closing.aheadPath, *closing.listing);
    } catch (const std::bad_alloc&) {
        OutOfMemory();
    }
    // Enumerations found inside this one fall back on their paths.
    for (auto& e : OpenEnumerations()) {
        const auto* found = std::get_if<InParent>(&e->origin);
        if (found && found->parent == find)
            e->origin = ThroughPath{};
    }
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
    Finish(**it, find);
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

void SetFindReadAheadExamineTogether(bool always) {
    Ahead().SetAlwaysExamineTogether(always);
}

void FindStopReadAhead() {
    Ahead().Stop();
    ReleaseKeptDescriptor(-1);
}

int FindReadAheadThreadCount() {
    return Ahead().RunningThreads();
}

void FindReadAheadAtStart(std::string_view folder) {
    try {
        Ahead().BeginEarly(OpenPath(folder));
    } catch (const std::bad_alloc&) {
    }
}

ReadAhead* FindReadAheadToShare() {
    return &Ahead();
}

void FindShareReadAhead(ReadAhead* shared) {
    ReadAhead::Share(shared);
}
