#pragma once

// How the find service opens the folder of an enumeration, and finds it again.
//
// A search string is first read as the walker joins one: the join of the entry the innermost
// open enumeration returned last, or of a subfolder the recent anchor (anchor.h) handed out
// that no walk has entered yet. Such a folder is opened as that one name in the folder that
// listed it, refusing a link, so that a folder swapped for a link since its listing is not
// followed. Any other search string is read as a path (path_resolve.h), and the folder it opens
// becomes the recent anchor, the top of a walk.
//
// Walks may nest deeper than descriptors allow: when they run out, the anchor's kept
// descriptor is given up, then the oldest enumeration's, each of which is reattached to its
// folder, found again through its origin (enumeration.h) and checked to be the same folder,
// when it is next needed. A folder whose enumeration is open, or one such an enumeration was
// found in, is never entered again: that would close a cycle.
//
// Every call is made on the walker's thread. Running out of memory throws std::bad_alloc where
// a call says so; none of them leaves a descriptor open for it.

#include <cstddef>
#include <memory>
#include <string_view>
#include <sys/stat.h>

#include "platform/base/unique_fd.h"
#include "platform/files/search_path.h"

struct Anchor;
struct Enumeration;

// Reads search as the folder it names and the pattern: as the join of the entry the innermost
// enumeration returned last (parent set), as the join of a name the anchor handed out that no
// walk has entered yet (leaf set, a view into search), or else as text. Either name is struck
// off the anchor's names still to be walked. May throw std::bad_alloc.
SearchParts ReadSearch(std::string_view search, const std::shared_ptr<Anchor>& anchor,
                       Enumeration*& parent, std::string_view& leaf);

// The folder of a search string, opened.
struct OpenedFolder {
    UniqueFd fd;
    // Whether st holds the folder's identity; it is read only where something needs it.
    bool identified = false;
    struct stat st {};
    // Whether the folder was opened through its path, and so becomes the recent anchor.
    bool throughPath = false;
};

// Opens the folder parts names, read by ReadSearch into parent or leaf: as a name in parent,
// as leaf in anchor, or through its path (parts then names the folder as it opened). An
// invalid fd, with errno set (or 0 for a cycle refused), when it does not open or would close
// a cycle. May throw std::bad_alloc.
OpenedFolder OpenFolderOf(SearchParts& parts, Enumeration* parent, Anchor* anchor,
                          std::string_view& leaf);

// Makes a folder just opened through its path the recent anchor; the one before gives up its
// descriptor even while enumerations found in it still refer to it. Unless session is the
// read-ahead begun early at this folder, which goes on (it lists through a descriptor of its
// own), the read-ahead is ended. Running out of memory throws std::bad_alloc with the anchor
// before left as it was.
const std::shared_ptr<Anchor>& FoundAnchor(std::string_view folder, dev_t dev, ino_t ino,
                                           std::uint64_t session);

// Makes sure an enumeration holds a descriptor to read its stream through: one that gave up its
// own is reattached, to the same folder where it stood. False when it cannot be.
bool EnsureAttached(Enumeration& e);

// What closing does to descriptors: a parent that gave up its descriptor gets one back through
// "..", and the recent anchor keeps the descriptor of its own folder for the walks of the
// folders found in it. May throw std::bad_alloc, with nothing lost.
void HandBackDescriptors(Enumeration& closing);

// The enumerations found inside closing fall back on their paths.
void ForgetParent(const Enumeration& closing);

// Opens the folder path names, as ReadSearch reads text: freeing descriptors while they run
// out. An invalid fd, with errno set, when it does not open.
UniqueFd OpenPath(std::string_view folder);

// Gives up the read-ahead's descriptors, and then the recent anchor's kept descriptor unless it
// is inUse. True when anything was given up.
bool ReleaseKeptDescriptor(int inUse);
