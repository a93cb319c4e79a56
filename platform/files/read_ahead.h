#pragma once

// Folders listed ahead of a walk, on worker threads; docs/read-ahead.md describes the design as
// a whole, its bounds and what a listing taken stands for.
//
// A session begins at a folder the walk opened through its path, the root, or, at a program's
// start, at the folder it is about to walk (BeginEarly), which that walk then takes over; a folder
// below it is named by its path relative to the root, names joined by '/' ("" is the root itself).
// The walker queues the subfolders of each listing it holds (the root's are read only once the walk
// enters a folder below it, unless the session began early); a worker opens a queued folder as
// one name in its parent's descriptor, kept open for its subfolders by whoever read the parent
// (or by a path from the root where none is kept), without following a link or leaving the
// root's mount, lists it whole and queues its subfolders in turn, the pending folder the walk
// reaches first being the next read: those of a large folder as soon as its names are read,
// before its entries are examined, which idle workers then share where the disk is slow. Where
// the storage makes reads wait, more workers start (worker_gauge.h). The walker, arriving at a
// folder, mostly finds its listing done.
//
// Every call is made on the walker's thread; workers touch only the folders they read and the
// session's own state. What workers hold is bounded: a few MiB of listings not yet taken with
// their slots, and of folders queued (docs/read-ahead.md says what is counted); one descriptor
// each for the folder being read, and the descriptors of folders whose subfolders wait to be
// read, up to a share of the descriptor limit (HeldParentCap). A subfolder the queue has no room
// for is not read ahead: the walker reads it.
//
// Memory running out never breaks a session: Queue, QueueInRoot and Discard may throw
// std::bad_alloc, after which what could not be queued is simply not read ahead (the walker
// reads it) and what could not be forgotten is dropped when the session ends; every other call
// throws nothing for want of memory. A worker that runs out of memory publishes no listing for
// the folder it was reading, so that the walker reads it itself.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/unique_fd.h"
#include "platform/files/crowd_gauge.h"
#include "platform/files/listing.h"
#include "platform/files/worker_gauge.h"

class ReadAhead {
public:
    // The most a listing holds. Of a folder larger than this, a worker or the walker reads as
    // much into memory, and the walker streams the rest.
    static constexpr std::size_t kListingCap = 1 << 20;
    // A worker reads on to this much while the listings held leave room for it, one large
    // folder at a time or more, all within the bound of what is held.
    static constexpr std::size_t kLargeListingCap = 4 << 20;

    // What tells that a listing is still its folder's: the folder's identity, and the times its
    // entries last changed, read from its descriptor before the listing.
    struct Stamp {
        dev_t dev = 0;
        ino_t ino = 0;
        timespec mtime{};
        timespec ctime{};
        static Stamp Of(const struct stat& st);
        bool operator==(const Stamp& other) const;
    };

    // The one read-ahead of the process; its destructor joins the workers. That is the one
    // Share named, if any, and otherwise one of this module's own.
    static ReadAhead& Instance();
    // Makes shared the read-ahead Instance returns from now on: the one the program's
    // executable began at start-up, which the program proper, a module of its own built from
    // the same sources, carries on (platform/files/program_module.h). Called before anything
    // else of the find service; shared outlives every call.
    static void Share(ReadAhead* shared);

    ReadAhead();
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Stops the workers and sets how many later sessions use; 0 leaves every folder to the
    // walker, and a negative count chooses by the processors the process may use, and starts
    // more, up to kMostWorkers, while reads wait (worker_gauge.h).
    void SetWorkers(int count);
    static constexpr int kMostWorkers = 64;
    // Whether a large listing's entries are always examined together, as they are when its
    // first entries take as long as the disk takes; tests set it, as their folders are always
    // read from memory.
    void SetAlwaysExamineTogether(bool always) { m_alwaysTogether = always; }
    // The number of worker threads running now, those idle as reads are quick among them.
    int RunningThreads();
    // Whether reads wait now, so that more workers read than at the start: a folder's
    // subfolders are then best queued as soon as its names are read, before its entries are
    // examined, so that the next level's reads wait alongside.
    bool ReadsWait() const { return m_readsWait.load(std::memory_order_relaxed); }

    // Ends the session before and begins one at the folder fd names. The caller keeps fd open
    // until it ends the session. Returns the session's number, or 0 when none begins (no
    // workers are wanted, or no thread can be started).
    std::uint64_t Begin(int fd);
    // Begins a session at the folder root opens, which the session owns, before any walk asks
    // for it: the start-up of a program that is about to walk that folder. Workers begin with
    // the folder itself and go on below it at once, while the program proper is still being
    // loaded: a worker's reading takes no lock of the loader's (what each keeps from one folder to
    // the next is per_thread.h's). Returns the session's number, or 0 when none begins.
    std::uint64_t BeginEarly(UniqueFd root);
    // When the session going on was begun early at the folder whose identity st holds, makes
    // it the walk's, and returns its number: the folder itself (path "") is then listed ahead
    // like any other. Otherwise 0, and nothing changes.
    std::uint64_t TakeOver(const struct stat& st);
    // True while session goes on.
    bool Current(std::uint64_t session);

    // Queues the subfolders that listing, of the folder at path, holds; order is the folder's
    // place in the walk's order, as Take gave it ("" for the root). dirfd, when not -1, is the
    // walker's descriptor of that folder: a copy of it is kept for the workers to open the
    // subfolders in, while the descriptors held leave room for one.
    void Queue(std::uint64_t session, std::string_view path, std::string_view order,
               const Listing& listing, int dirfd = -1);
    // Queues the root's subfolder name, as the walker's stream of the root meets it: the one
    // met last is read first.
    void QueueInRoot(std::uint64_t session, std::string_view name);
    // Takes the listing read for the folder at path, waiting while a worker is reading it, with
    // the stamp of the folder the worker read. order is set to the folder's place in the walk's
    // order where it was queued, listing or not, and left as it was otherwise. A listing taken is
    // complete, or holds the folder's first kListingCap bytes and the position where the rest
    // begins; it may be as old as the walk's lead over the workers' reads. Null when none was read:
    // the folder is then the walker's to read, and no worker reads it.
    std::unique_ptr<Listing> Take(std::uint64_t session, const std::string& path, Stamp& stamp,
                                  std::string& order);
    // Forgets whatever was read below the subfolders that listing, of the folder at path,
    // holds: a depth-first walk does not come back to them.
    void Discard(std::uint64_t session, std::string_view path, const Listing& listing);
    // Ends the session: workers' reads are cancelled, their descriptors closed and every
    // listing dropped before it returns. True if a session was going on.
    bool End();
    // Ends the session and joins the workers.
    void Stop();

    // The path of name in the folder at path, or an empty string when it would be longer than
    // a path can be.
    static std::string ChildPath(std::string_view path, std::string_view name);

    // The descriptors left to the walk (an enumeration open per level) beside the read-ahead's,
    // and the most folders' descriptors a session keeps open for their subfolders.
    static constexpr int kWalkDescriptors = 128;
    static constexpr int kMostHeldParents = 256;
    // How many folders' descriptors a session keeps open for their subfolders at most, under
    // a soft limit on descriptors of limit: a quarter of what the walk leaves, and no more than
    // kMostHeldParents.
    static int HeldParentCap(std::uint64_t limit);

private:
    // A folder's descriptor, kept open while subfolders queued from its listing wait to be read,
    // so that each is opened as one name in it; the last of them to be read, or forgotten,
    // closes it. The session counts those open in held.
    class HeldParent {
    public:
        HeldParent(UniqueFd fd, std::atomic<int>& held) : m_fd(std::move(fd)), m_held(held) {}
        ~HeldParent() { m_held.fetch_sub(1, std::memory_order_relaxed); }
        HeldParent(const HeldParent&) = delete;
        HeldParent& operator=(const HeldParent&) = delete;
        int fd() const { return m_fd.get(); }

    private:
        UniqueFd m_fd;
        std::atomic<int>& m_held;
    };
    using ParentFd = std::shared_ptr<const HeldParent>;
    // Takes room for one more descriptor kept for subfolders; false when the session's count
    // leaves none.
    bool RoomToHold();
    // Keeps fd open for the subfolders of the folder it is of, in the room RoomToHold took,
    // which is given back when fd is not valid (null is returned then) or when the call throws
    // std::bad_alloc, fd closed.
    ParentFd HoldParent(UniqueFd fd);

    // A folder the walker has taken for itself, or forgotten, while it was still queued: its
    // slot stays until a worker meets it in the queue, so that the queue never holds a slot
    // that is gone.
    enum class State { Pending, Reading, Done, Failed, Dropped };
    struct Slot {
        State state = State::Pending;
        std::atomic<bool> cancel = false;
        std::unique_ptr<Listing> listing;
        Stamp stamp;
        ParentFd parent; // while pending: the descriptor of the folder that holds it, if kept
        // Its place in the walk's order: its parent's, then its own place among its parent's
        // entries, so that the folders the walk reaches first sort first (AppendPlace).
        std::string order;
    };

    using Entry = std::pair<const std::string, Slot>; // a slot and its folder's path
    // A slot made for a folder before it is queued: made, and freed when the folder was queued
    // already, without the lock.
    using Slots = std::unordered_map<std::string, Slot>;
    using Node = Slots::node_type;

    // Room taken in the queue's budget (ReserveQueued) for slots about to be made, given back
    // as it goes, but for what the slots queued in it took.
    class QueuedRoom {
    public:
        QueuedRoom() = default;
        QueuedRoom(ReadAhead& ahead, std::size_t want)
            : m_ahead(&ahead), m_bytes(ahead.ReserveQueued(want)) {}
        QueuedRoom(QueuedRoom&& other) noexcept
            : m_ahead(other.m_ahead), m_bytes(std::exchange(other.m_bytes, 0)) {}
        QueuedRoom& operator=(QueuedRoom&& other) noexcept {
            GiveBack();
            m_ahead = other.m_ahead;
            m_bytes = std::exchange(other.m_bytes, 0);
            return *this;
        }
        ~QueuedRoom() { GiveBack(); }
        std::size_t bytes() const { return m_bytes; }
        // Hands bytes of the room over to a slot queued, which is counted from then on.
        void Take(std::size_t bytes) { m_bytes -= bytes; }
        void GiveBack() {
            if (m_bytes)
                m_ahead->ReleaseQueued(std::exchange(m_bytes, 0));
        }

    private:
        ReadAhead* m_ahead = nullptr;
        std::size_t m_bytes = 0;
    };

    // A folder a worker has taken to read.
    struct Read {
        Entry* entry = nullptr;
        ParentFd parent; // taken from the slot, until the folder is open
        std::unique_ptr<Listing> listing;
        Stamp stamp;
        std::vector<Node> children;         // the slots its listing queues, made before the lock
        std::chrono::nanoseconds opening{}; // the time its open took, 0 if not timed
        std::chrono::nanoseconds listed{};  // the time its open and first names took, 0 if not
        bool read = false; // whether the folder was opened and listed, whole or up to the cap
        std::size_t reserved = 0; // the room reserved for its listing past kUnreservedCap
        bool queued =
            false; // whether the subfolders its stream named were queued before it was done
        QueuedRoom childRoom; // the queue's room taken for children, given back by Publish
        const std::string& path() const { return entry->first; }
        Slot& slot() const { return entry->second; }
    };

    // The entries of a large listing being examined, a range at a time, by the worker reading
    // it and by those idle meanwhile.
    struct Examining {
        Listing* listing;
        int fd;
        const std::atomic<bool>* cancel;
        std::size_t total;
        std::size_t range;        // the entries examined at a turn
        const std::string* order; // the folder's place in the walk's order
        std::atomic<std::size_t> next = 0;
        int helpers = 0; // under the lock
        // Where reads wait, the ranges are timed for the crowd gauge, with the count of those
        // examining at once.
        bool timed = false;
        std::atomic<int> examiners = 0;
    };

    // The worker numbered index (from 0) reads while index is below m_active.
    void Work(int index);
    void ReadOne(int root, std::vector<Read>& batch, std::size_t index);
    // Reads a listing not complete on to cap, in room reserved for it a step at a time within
    // what is held, while that leaves it. True if it took the whole room and the folder goes on.
    bool ReadOn(Read& read, DirStream& stream, std::size_t room, std::size_t cap);
    // Counts the time a read's open took, and that of its open with its first names, and starts
    // or wakes workers, or lets them idle, as the count either gauge wants changes; the lock
    // held.
    void Gauge(const Read& read);
    // Starts workers until count run, or the system refuses more; the lock held.
    void StartUpTo(int count);
    // Opens the folder at path below root, without following a link or leaving the root's
    // mount: as a name in parent where it was kept, otherwise by its path from root.
    static UniqueFd OpenQueued(int root, const ParentFd& parent, const std::string& path);
    // Queues the subfolders the stream named, so that workers read them while the folder's
    // own entries are examined, to be opened in held where it is not null.
    void QueueEarly(Read& read, const ParentFd& held);
    // Examines the listing's entries, with help when there are many, or, where reads wait,
    // with help at once and a few at a turn; the folders taken with it and not begun are then
    // given back to the queue, so that no walk waits behind it.
    void ExamineAll(Read& read, int fd, std::vector<Read>& batch, std::size_t index, bool wait);
    void ExamineRanges(Examining& examining);
    // Examines the entries from begin to end of listing, timed for the crowd gauge as one of
    // examiners at once where timed; returns how many it examined.
    std::size_t ExamineTimed(Listing& listing, int fd, std::size_t begin, std::size_t end,
                             bool timed, const std::atomic<int>* examiners = nullptr);
    // Whether a free worker reads a queued folder before it helps examine another's entries:
    // where reads wait and the lookups in one folder are answered one at a time.
    bool ReadBeforeHelping() const;
    // The listing idle workers help examine next, if any has ranges left; the lock held.
    Examining* ToHelp();
    // Drops the slot at at: one still queued stays in the table for the worker that meets it in
    // the queue; any other is taken out, to be freed once the lock is given up. The lock held.
    Node Drop(Slots::iterator at);
    void Erase(Entry& entry);
    // Forgets what was queued or read at the paths in forget and below them, the lock held. A
    // read going on is cancelled, and its worker forgets what it queued below it; with the lock
    // given, it is waited for too.
    void ForgetBelow(std::vector<std::string> forget, std::unique_lock<std::mutex>* lock);
    void Publish(Read& read);
    // Waits on m_done until done() holds, telling the workers to notify it: as they publish
    // the read of awaited, or any read where awaited is null.
    template <typename Done>
    void WaitForRead(std::unique_lock<std::mutex>& lock, Done done,
                     const Entry* awaited = nullptr) {
        m_awaited = awaited;
        m_walkerWaits = true;
        m_done.wait(lock, done);
        m_walkerWaits = false;
    }
    const Entry* m_awaited = nullptr; // under the lock
    // Drops bytes from what is held, waking the workers that waited for room once an eighth of
    // the budget is free.
    void MakeRoom(std::size_t bytes);
    // Reserves room to read a listing on, if what is held leaves it.
    bool Reserve(std::size_t room);
    // What a worker reads of a folder before it reserves room for more: about what its thread
    // gathers a listing in (listing.cpp), which it keeps whatever is held.
    static constexpr std::size_t kUnreservedCap = 32 << 10;
    // The room a worker reading on takes at a time.
    static constexpr std::size_t kReadOnStep = 128 << 10;
    static constexpr std::size_t kListingRoom = kListingCap - kUnreservedCap;
    static constexpr std::size_t kLargeRoom = kLargeListingCap - kListingCap;
    // The memory a slot takes, beside its listing, for a folder whose path is length bytes long.
    static std::size_t SlotBytes(std::size_t length);
    // Takes up to want bytes of the queue's room, without the lock, and returns how many; the
    // caller gives back, with ReleaseQueued, what no slot queued took.
    std::size_t ReserveQueued(std::size_t want);
    void ReleaseQueued(std::size_t bytes);
    bool StartThreads();
    // Calls visit with the name of each subfolder that listing, of the folder at path, holds,
    // and its place among them in the walk's order, and ForEachChildPath with its path.
    template <typename Visit>
    static void ForEachChildName(std::string_view path, const Listing& listing, Visit visit);
    template <typename Visit>
    static void ForEachChildPath(std::string_view path, const Listing& listing, Visit visit);
    // Those paths, made without the lock, so that the walker waits there less.
    static std::vector<std::string> ChildPaths(std::string_view path, const Listing& listing);
    // The memory their slots take.
    static std::size_t ChildSlotsBytes(std::string_view path, const Listing& listing);
    // Their slots, made without the lock too, in room taken for them in the queue: as many as
    // it holds, those the walk reaches first; each to be opened in parent where it is not null,
    // order being the folder's own place in the walk's order.
    std::vector<Node> ChildSlots(std::string_view path, std::string_view order,
                                 const Listing& listing, QueuedRoom& room,
                                 const ParentFd& parent = nullptr);
    static Node MakeSlot(std::string path);
    // Queues the slots, the lock held, each in the room taken for it, and gives back the room
    // they did not take (where it throws, room keeps it, for its owner to give back). Those of
    // folders queued already stay in children, to be freed once the lock is given up.
    void QueueLocked(std::vector<Node>& children, bool inRoot, QueuedRoom& room);
    // Whether child was queued; otherwise its folder was queued already.
    bool QueueSlot(Node& child, bool inRoot);
    // Lets the workers read the root's subfolders.
    void Enter();

    std::mutex m_mutex; // held for moments by every worker and the walker: it spins first
    std::condition_variable m_wake;      // work was queued, room was made, or workers must stop
    std::condition_variable m_done;      // a read ended
    std::condition_variable m_helped;    // a helper left an Examining
    std::condition_variable m_park;      // more workers are wanted, or workers must stop
    std::vector<Examining*> m_examining; // listings with entries left to examine
    std::vector<std::thread> m_threads;  // under the lock once workers run
    int m_wanted = -1;
    int m_base = 0;                         // the workers started with
    bool m_grows = false;                   // whether more start while reads wait
    int m_active = 0;                       // the workers that may read now; the others idle
    std::atomic<bool> m_readsWait = false;  // whether more than the base may read
    WorkerGauge m_gauge;                    // of opens: storage with latency
    WorkerGauge m_listGauge;                // of opens and first names: a disk that waits too
    std::mutex m_crowdMutex;                // taken after m_mutex where both are held
    CrowdGauge m_crowd;                     // under m_crowdMutex
    std::atomic<bool> m_oneAtATime = false; // what m_crowd tells
    std::atomic<bool> m_alwaysTogether = false;
    bool m_stopping = false;

    std::uint64_t m_session = 0; // 0 while none goes on
    std::uint64_t m_lastSession = 0;
    int m_root = -1;      // the caller's, or m_ownRoot's
    UniqueFd m_ownRoot;   // the root of a session begun early
    bool m_early = false; // whether the session is still waiting for its walk (BeginEarly)
    Slots m_slots;        // whose entries stay where they are
    // Pending folders, a heap whose front is the first in the walk's order (Later).
    std::vector<Entry*> m_stack;
    struct Later {
        bool operator()(const Entry* a, const Entry* b) const {
            return a->second.order > b->second.order;
        }
    };
    void Push(Entry* entry);
    Entry* Pop();
    // Where reads wait, moves the pending folder the walker has come to from the queue to
    // m_urgent, for the next worker free to read, with help examining its entries, rather than
    // the walker reading it alone. False when it is not in the queue, when the queue is long, or
    // where reads are quick.
    bool Hurry(Entry* entry);
    std::vector<Entry*> m_urgent; // folders the walker waits for, read before any other
    std::uint32_t m_rootMet = 0;  // the root's subfolders QueueInRoot was given
    // The root's subfolders are read only once the walk has entered a folder below the root, so
    // that a listing of the root alone sets no worker going.
    std::vector<Entry*> m_dormant;
    bool m_entered = false;
    // What listings done and not yet taken hold, with their slots, and the room reserved for
    // listings being read.
    std::size_t m_held = 0;
    // What slots not done hold: queued, being read, or dropped and still in the queue.
    std::atomic<std::size_t> m_queued = 0;
    std::atomic<int> m_heldParents = 0;   // descriptors kept open for subfolders (HeldParent)
    std::atomic<int> m_heldParentCap = 0; // the session's most of them
    int m_reading = 0;
    int m_idle = 0;   // workers waiting for work
    int m_waking = 0; // of them, those notified and not yet awake
    std::atomic<bool> m_walkerWaits = false;
};
