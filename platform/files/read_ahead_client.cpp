#include "platform/files/read_ahead_client.h"

#include <new>
#include <string>
#include <utility>

#include "platform/files/enumeration.h"
#include "platform/files/find_statics.h"
#include "platform/files/read_ahead.h"
#include "platform/files/wildcard.h"

namespace {

ReadAhead& Ahead() {
    return FindStatics::Get().readAhead();
}

// Forgets what was read below the subfolders of a listing. Without the memory to find them all,
// some stay held until the read-ahead ends, which is harmless: the walk does not ask for them.
void Forget(std::uint64_t session, std::string_view path, const Listing& listing) {
    try {
        Ahead().Discard(session, path, listing);
    } catch (const std::bad_alloc&) {
    }
}

// The enumeration of a folder found in parent that a worker listed, whole or its first part, or
// null when there is none (the folder is then the walker's to read). A worker opens a
// folder below the read-ahead's root refusing every link and every change of mount, so the folder
// is the parent's entry on the same mount, where no cycle can be: the enumeration needs no
// descriptor of its own until a subfolder not read ahead must be opened in it, and is then attached
// through its name in the parent, checked to be the folder the worker read.
std::unique_ptr<Enumeration> TakenAhead(Enumeration& parent, const SearchParts& parts,
                                        std::string& path) {
    ReadAhead::Stamp stamp;
    std::uint64_t session = parent.ahead.session;
    // A listing a worker read after the scan began stands for the folder as the walk finds it:
    // it is what a walk that reached the folder at that moment would have read. So it is taken
    // without looking at the folder again, which on storage with latency would cost the walker
    // a round trip per folder (docs/read-ahead.md).
    std::string& order = parent.ahead.foundOrder;
    std::unique_ptr<Listing> listing = Ahead().Take(session, path, stamp, order);
    if (!listing)
        return nullptr;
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
    e->ahead.listing = std::move(listing);
    e->ahead.session = session;
    e->ahead.path = std::move(path);
    e->ahead.order = std::move(order);
    return e;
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
    auto& listing = e.ahead.listing;
    listing = ahead.Take(e.ahead.session, e.ahead.path, read, e.ahead.order);
    struct stat st {};
    if (listing && fstat(e.stream.fd(), &st) == 0 && ReadAhead::Stamp::Of(st) == read &&
        (listing->complete() || e.stream.Seek(listing->resumeAt())))
        return nullptr;
    return std::move(listing);
}

// Queues the subfolders of the listing the walker read itself. Those that cannot be queued are
// read by the walker when it gets to them.
void QueueListed(ReadAhead& ahead, Enumeration& e) {
    try {
        ahead.Queue(e.ahead.session, e.ahead.path, e.ahead.order, *e.ahead.listing, e.stream.fd());
    } catch (const std::bad_alloc&) {
    }
}

// Places a folder the walker opened itself in the read-ahead, as the place it stands in.
void PlaceAhead(Enumeration& e, std::uint64_t session, std::string path, Place place) {
    ReadAhead& ahead = Ahead();
    if (!session || (path.empty() && place != Place::Root && place != Place::EarlyRoot))
        return;
    e.ahead.session = session;
    e.ahead.path = std::move(path);
    if (place == Place::Root)
        return;
    // Otherwise the root is streamed: of the folders read ahead from an older listing of it, the
    // walk takes only those its stream still names, and reads those it does not find.
    if (place == Place::EarlyRoot) {
        TakeListingOfOpened(e, ahead);
        return;
    }
    if (place == Place::Ask) {
        std::unique_ptr<Listing> stale = TakeListingOfOpened(e, ahead);
        if (e.ahead.listing)
            return;
        // What was read below another folder's listing is not wanted either.
        if (stale)
            Forget(session, e.ahead.path, *stale);
    }
    Listing& listing = *(e.ahead.listing = std::make_unique<Listing>());
    if (!ahead.ReadsWait()) {
        listing.ReadFrom(e.stream, ReadAhead::kListingCap);
        QueueListed(ahead, e);
        return;
    }
    // Where reads wait, the subfolders are queued as soon as the names are read, so that the
    // workers read them while the walker examines the folder's own entries.
    listing.ReadFrom(e.stream, ReadAhead::kListingCap, nullptr, false);
    QueueListed(ahead, e);
    listing.Examine(e.stream.fd(), 0, listing.size());
    if (listing.Settle())
        QueueListed(ahead, e);
}

} // namespace

bool EndReadAhead() {
    return Ahead().End();
}

std::unique_ptr<Enumeration> TakeReadAhead(Enumeration& parent, const SearchParts& parts,
                                           std::string& path) {
    parent.ahead.foundOrder.clear();
    // A folder whose name begins with '.' is never queued: the walk does not enter one.
    if (!parent.ahead.session || parent.lastName[0] == '.' || !MatchesEverything(parts.pattern))
        return nullptr;
    ++parent.ahead.lookups;
    path = ReadAhead::ChildPath(parent.ahead.path, parent.lastName);
    if (path.empty())
        return nullptr;
    return TakenAhead(parent, parts, path);
}

void PlaceInParent(Enumeration& e, const Enumeration& parent, std::string path) {
    // A folder never queued is walked after those of its siblings that were.
    e.ahead.order = parent.ahead.foundOrder;
    if (e.ahead.order.empty())
        e.ahead.order = parent.ahead.order + '\xFF';
    PlaceAhead(e, parent.ahead.session, std::move(path), Place::Asked);
}

void PlaceInAnchor(Enumeration& e, std::uint64_t session, std::string_view leaf) {
    if (e.matchAll && session)
        PlaceAhead(e, session, ReadAhead::ChildPath("", leaf), Place::Ask);
}

std::uint64_t TakeOverEarly(const struct stat& st) {
    return Ahead().TakeOver(st);
}

void PlaceAtRoot(Enumeration& e, std::uint64_t early) {
    if (early)
        e.founded->session = early;
    else if (e.matchAll)
        e.founded->session = Ahead().Begin(e.stream.fd());
    PlaceAhead(e, e.founded->session, "", early ? Place::EarlyRoot : Place::Root);
}

Listed NextListed(Enumeration& e, ListedEntry& entry) {
    const auto& listing = e.ahead.listing;
    if (!listing)
        return Listed::Stream;
    if (e.ahead.listed < listing->size()) {
        entry = listing->at(e.ahead.listed++);
        return Listed::Entry;
    }
    return listing->complete() ? Listed::End : Listed::Stream;
}

// Without the memory to queue it, the walker reads it itself when it gets there.
void QueueFoundInRoot(const Enumeration& root, std::string_view name) {
    if (!root.ahead.session)
        return;
    try {
        Ahead().QueueInRoot(root.ahead.session, name);
    } catch (const std::bad_alloc&) {
    }
}

void LeaveReadAhead(Enumeration& closing) {
    // The read-ahead lists through the descriptor that is about to close.
    if (closing.founded && closing.stream.attached() && Ahead().Current(closing.founded->session))
        Ahead().End();
    // A depth-first walk does not come back to the folders found in this one.
    const auto& listing = closing.ahead.listing;
    if (listing && !closing.ahead.path.empty() && closing.ahead.lookups < listing->descended())
        Forget(closing.ahead.session, closing.ahead.path, *listing);
}
