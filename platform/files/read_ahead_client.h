#pragma once

// All that the find service asks of the read-ahead (read_ahead.h), and the one place where an
// enumeration's place in it (read_ahead_place.h) is read or written.
//
// A folder the walk opens through its path begins a session, or takes over the one begun early
// at it; its subfolders are queued for the workers as its stream meets them. A folder found in
// a folder of the session is taken from the read-ahead when a worker listed it: the listing
// stands for the folder as the walk finds it, with no further look at the folder
// (docs/read-ahead.md says why). A folder the walker opened itself takes a listing only when it
// is of that very folder as it is now. Otherwise the walker reads it itself, and queues its
// subfolders. A walk that leaves a folder forgets what was read below it.
//
// Every call is made on the walker's thread. None throws for want of memory unless it says so:
// what cannot be queued is read by the walker, and what cannot be forgotten is dropped when
// the session ends.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "platform/files/search_path.h"

struct Enumeration;
struct ListedEntry;

// Ends the session going on, giving back the descriptors and listings it holds. True if one
// was going on.
bool EndReadAhead();

// The enumeration of the folder found in parent as parent's last entry, made from a listing a
// worker read whole, or the first part of it; null when there is none, and the folder is then
// the walker's to read. path is then the folder's path in the session, or empty where it has
// none. A folder taken so needs no descriptor of its own until a subfolder not read ahead must
// be opened in it (folder_open.h). May throw std::bad_alloc.
std::unique_ptr<Enumeration> TakeReadAhead(Enumeration& parent, const SearchParts& parts,
                                           std::string& path);

// Places a folder the walker opened itself as the last entry of parent (TakeReadAhead gave
// path), as leaf of the folder where session began, or as the root of a session, which it
// begins unless early is the session begun early at that folder (TakeOverEarly). A listing
// read ahead is taken when it is of the very folder the walker opened; otherwise the walker
// reads the listing now and queues its subfolders, or streams the root. May throw
// std::bad_alloc, with the enumeration usable as it stands.
void PlaceInParent(Enumeration& e, const Enumeration& parent, std::string path);
void PlaceInAnchor(Enumeration& e, std::uint64_t session, std::string_view leaf);
void PlaceAtRoot(Enumeration& e, std::uint64_t early);

// When the session going on was begun early at the folder whose identity st holds, makes it
// the walk's and returns its number; otherwise 0.
std::uint64_t TakeOverEarly(const struct stat& st);

// What the listing in memory gives next.
enum class Listed {
    Entry,  // the next entry, in entry
    End,    // none: the listing was the whole folder
    Stream, // none, or no listing: the rest comes from the enumeration's stream
};
Listed NextListed(Enumeration& e, ListedEntry& entry);

// Queues a subfolder of the root, met in its stream, for the workers.
void QueueFoundInRoot(const Enumeration& root, std::string_view name);

// What closing a folder does in the read-ahead: a root about to close its descriptor ends its
// session; a folder left behind by a depth-first walk has what was read below it forgotten.
// May throw std::bad_alloc.
void LeaveReadAhead(Enumeration& closing);
