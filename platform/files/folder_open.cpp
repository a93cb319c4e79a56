#include "platform/files/folder_open.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <variant>

#include "platform/files/anchor.h"
#include "platform/files/enumeration.h"
#include "platform/files/find_statics.h"
#include "platform/files/mount_open.h"
#include "platform/files/path_resolve.h"
#include "platform/files/read_ahead_client.h"

namespace {

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;

std::vector<std::unique_ptr<Enumeration>>& OpenEnumerations() {
    return FindStatics::Get().open;
}

std::shared_ptr<Anchor>& RecentAnchor() {
    return FindStatics::Get().recentAnchor;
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

bool Reattach(Enumeration& e);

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

// Opens leaf, one name, in the folder that path leads to now, without following it.
UniqueFd OpenLeafThroughPath(std::string_view folder, std::string_view leaf) {
    UniqueFd dir = OpenPath(folder);
    if (!dir || leaf.size() > NAME_MAX)
        return UniqueFd();
    std::string name(leaf);
    return UniqueFd(OpenAtFreeing(dir.get(), name.c_str(), kOpenFlags | O_NOFOLLOW, nullptr));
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

} // namespace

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

OpenedFolder OpenFolderOf(SearchParts& parts, Enumeration* parent, Anchor* anchor,
                          std::string_view& leaf) {
    OpenedFolder opened;
    MountCrossing crossing = MountCrossing::Unknown;
    if (parent) {
        // Only a name that leads down can be trusted to stay clear of the folders the walk is
        // in when it stays on the mount; "." and ".." lead to such folders directly.
        std::string_view name = parent->lastName;
        bool leadsDown = name != "." && name != "..";
        opened.fd = OpenInParent(*parent, parent->lastName, leadsDown ? &crossing : nullptr);
    } else if (!leaf.empty()) {
        opened.fd = OpenInAnchor(*anchor, leaf);
        // A name missing from its folder is missing: no other reading of the path is tried.
        // Only when the anchor's path leads to another folder now (a new scan of a folder
        // inside it) is the name looked up there.
        if (!opened.fd && errno == ESTALE) {
            opened.fd = OpenLeafThroughPath(anchor->folder, leaf);
            leaf = {};
        }
    } else {
        opened.fd = OpenPath(parts.folder);
        // The join adds no separator after a '\' that ends a folder, so a search string that
        // reads as a folder and an added separator may be one whose folder ends in that '\'.
        if (!opened.fd && errno == ENOENT && !parts.folderWithSeparator.empty()) {
            parts.folder = parts.folderWithSeparator;
            opened.fd = OpenPath(parts.folder);
        }
    }
    opened.throughPath = !parent && leaf.empty();
    // A subfolder listed in the anchor, one name leading down from it, may be the anchor itself
    // bound onto it, even with no enumeration open: its identity is always read. Otherwise,
    // with no enumeration open and no anchor to record, nothing needs the folder's identity
    // now; nor for a name leading down that stays on its parent's mount, which cannot reach a
    // folder the walk is in.
    bool listedInAnchor = !parent && !opened.throughPath &&
                          leaf.find('/') == std::string_view::npos && leaf != "." && leaf != "..";
    opened.identified = opened.throughPath || listedInAnchor ||
                        (!OpenEnumerations().empty() && crossing != MountCrossing::None);
    if (opened.fd && opened.identified &&
        (fstat(opened.fd.get(), &opened.st) != 0 ||
         ClosesCycle(opened.st.st_dev, opened.st.st_ino, listedInAnchor ? anchor : nullptr)))
        opened.fd.reset();
    return opened;
}

const std::shared_ptr<Anchor>& FoundAnchor(std::string_view folder, dev_t dev, ino_t ino,
                                           std::uint64_t session) {
    auto fresh = std::make_shared<Anchor>();
    fresh->folder = std::string(folder);
    fresh->dev = dev;
    fresh->ino = ino;
    auto& recent = RecentAnchor();
    if (!session)
        EndReadAhead();
    if (recent)
        recent->fd.reset();
    recent = std::move(fresh);
    return recent;
}

bool EnsureAttached(Enumeration& e) {
    return e.stream.attached() || Reattach(e);
}

void HandBackDescriptors(Enumeration& closing) {
    // A parent that gave up its descriptor gets one back through "..", which costs one call
    // where reopening it by name would cost one per level above it.
    const auto* in = std::get_if<InParent>(&closing.origin);
    // One that never had a descriptor is attached only if something needs it.
    if (in && in->parent->released && closing.stream.attached())
        ReattachThroughChild(*in->parent, closing.stream.fd());
    if (closing.founded && closing.founded == RecentAnchor() && !closing.founded->fd)
        closing.founded->fd = closing.stream.Release();
}

void ForgetParent(const Enumeration& closing) {
    for (auto& e : OpenEnumerations()) {
        const auto* found = std::get_if<InParent>(&e->origin);
        if (found && found->parent == &closing)
            e->origin = ThroughPath{};
    }
}

UniqueFd OpenPath(std::string_view folder) {
    return OpenFolderPath(folder, [](int dirfd, const char* name, int flags) {
        return OpenAtFreeing(dirfd, name, flags, nullptr);
    });
}

bool ReleaseKeptDescriptor(int inUse) {
    bool ended = EndReadAhead();
    const auto& anchor = RecentAnchor();
    if (!anchor || !anchor->fd || anchor->fd.get() == inUse)
        return ended;
    anchor->fd.reset();
    return true;
}
