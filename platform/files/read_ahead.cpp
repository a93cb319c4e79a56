#include "platform/files/read_ahead.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <new>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/files/allocator_arenas.h"
#include "platform/files/coarse_clock.h"
#include "platform/files/fdlimit.h"
#include "platform/files/open_confined.h"
#include "platform/files/per_thread.h"
#include "platform/files/processors.h"
#include "platform/files/spinning_mutex.h"

namespace {

// The most folders a worker takes from the queue at one turn at the lock.
constexpr std::size_t kBatch = 16;

// A listing of this many entries or more is examined by idle workers too, this many at a turn
// each: on a disk, examining one entry may wait for the disk, and a large folder read by one
// thread alone holds up the walk.
constexpr std::size_t kExamineRange = 128;
constexpr std::size_t kExamineWithHelp = 2 * kExamineRange;
// A range examined from memory takes a few hundred microseconds; one that waits for the disk
// takes several times as long.
constexpr auto kSlowRange = std::chrono::milliseconds(1);
// Where reads wait, every entry examined waits a round trip or two: a folder of this many
// entries or more is examined by as many workers as are free, this many at a turn each.
constexpr std::size_t kWaitingRange = 8;

// Listings done and waiting for the walker, with their slots and the room reserved for those
// being read: enough to run far ahead of it, little beside the 64 MiB the whole program may use.
// The slots of folders queued and not yet read have a budget of their own, so that a wide tree's
// queue never keeps the workers from reading, nor do listings held keep folders from being
// queued; together they are what the read-ahead holds (docs/read-ahead.md).
constexpr std::size_t kHeldBudget = 12 << 20;
constexpr std::size_t kQueuedBudget = 4 << 20;
// The folders the table of slots has buckets for from the start: as many as a tree the size of
// /usr keeps queued and held at once (some 30,000). Grown as slots come, the table is rebuilt
// under the lock a dozen times in such a scan, the last times over tens of thousands of slots,
// while the walker and every worker wait: warm /usr took 0.94 to 0.96 of the time with the
// buckets made first. They take 256 KiB, counted in the queue's budget.
constexpr std::size_t kSlotBuckets = 32 << 10;
// Workers waiting for room are woken once an eighth of it is free again, not as each listing is
// taken: a tree of small folders would wake them all for every folder or two.
constexpr std::size_t kHeldResume = kHeldBudget - kHeldBudget / 8;

// What the allocator takes for a block of bytes: with glibc's header, rounded up to 16, and 32
// at least; about as much elsewhere.
constexpr std::size_t Allocated(std::size_t bytes) {
    return std::max<std::size_t>(32, (bytes + sizeof(std::size_t) + 15) & ~std::size_t{15});
}

// The length of the path ChildPath makes of name in the folder at path.
std::size_t ChildLength(std::string_view path, std::string_view name) {
    return path.size() + (path.empty() ? 0 : 1) + name.size();
}

// One worker more than the processors, so that a disk's queue stays busy even on two, and no
// more than fourteen. Past about fourteen the walk loses more at the crowd at the lock than the
// workers gain: measured warm on fifteen processors, /usr took 0.88 and T1 0.96 of sixteen
// workers' time with fourteen (fifteen 1.04 and 1.02 of fourteen's, twelve and thirteen level
// with it), where on twelve processors thirteen were best and on eight, four and two one more
// than the processors was as fast as any. A tree the cache has not seen is read faster by more,
// and there the gauge starts them. On two processors, more than three lose to the walker's own
// thread.
int DefaultWorkers() {
    return std::clamp(UsableProcessors() + 1, 2, 14);
}

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// A folder's times are set from the coarse clock, so a change within the tick of its last one
// leaves them as they were: a folder changed this tick is not read ahead, since a later change
// would not show in its stamp.
bool ChangedThisTick(const struct stat& st) {
    timespec now = CoarseNow();
    return !Before(st.st_mtim, now) || !Before(st.st_ctim, now);
}

// Opens the folder at path below root, refusing any link on the way and any change of mount,
// so that nothing outside the root's own tree is read and a cycle cannot be.
UniqueFd OpenBelow(int root, const char* path) {
    if (*path == '\0')
        return UniqueFd(openat(root, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY));
    return UniqueFd(OpenConfined(root, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY,
                                 Confinement::Beneath));
}

// Appends place, a folder's place among its parent's entries in the walk's order, to order so
// that comparing orders as strings of bytes compares places in the walk: a parent's order is the
// beginning of each of its subfolders', which sort after it and before its next sibling. A place
// below 0xF0 is one byte, any other 0xF0 and four bytes, most significant first.
void AppendPlace(std::string& order, std::size_t place) {
    constexpr std::size_t kShort = 0xF0;
    if (place < kShort) {
        order += static_cast<char>(place);
        return;
    }
    auto wide = static_cast<std::uint32_t>(std::min<std::size_t>(place, UINT32_MAX));
    order += static_cast<char>(kShort);
    for (int shift = 24; shift >= 0; shift -= 8)
        order += static_cast<char>((wide >> shift) & 0xFF);
}

// Times an open for the worker gauge: the time it took when the thread gave up its processor to
// wait, as it does for a disk or a network; none when it did not, so that a worker that merely
// lost its processor to another program meanwhile does not pass for storage that waits.
// A timer made off times nothing and costs nothing, for workers whose count does not grow.
class OpenTimer {
public:
    explicit OpenTimer(bool on)
        : m_on(on), m_switches(on ? VoluntarySwitches() : 0),
          m_started(on ? std::chrono::steady_clock::now()
                       : std::chrono::steady_clock::time_point()) {}
    // Zero when off.
    std::chrono::nanoseconds Waited() const {
        if (!m_on)
            return {};
        auto took = std::chrono::steady_clock::now() - m_started;
        // The least a wait can take, so that a quick open costs no second call.
        if (took < WorkerGauge::kSlowOpen || VoluntarySwitches() == m_switches)
            return std::chrono::nanoseconds(1);
        return took;
    }

private:
    static long VoluntarySwitches() {
        rusage usage{};
        return getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_nvcsw : 0;
    }
    bool m_on;
    long m_switches;
    std::chrono::steady_clock::time_point m_started;
};

// The last name of path, the folder's name in its parent.
const char* LeafName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

} // namespace

ReadAhead::Stamp ReadAhead::Stamp::Of(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
}

bool ReadAhead::Stamp::operator==(const Stamp& other) const {
    auto same = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return dev == other.dev && ino == other.ino && same(mtime, other.mtime) &&
           same(ctime, other.ctime);
}

namespace {

ReadAhead* g_shared = nullptr;

} // namespace

ReadAhead& ReadAhead::Instance() {
    if (g_shared)
        return *g_shared;
    static ReadAhead instance;
    return instance;
}

void ReadAhead::Share(ReadAhead* shared) {
    g_shared = shared;
}

ReadAhead::ReadAhead() {
    // Every worker and the walker take the lock many times a folder and hold it briefly. A
    // thread that sleeps on it pays for the sleep, and the holder for the call that wakes it,
    // more than the wait they spare: on a warm tree of 150,000 entries the scan took 0.87 of
    // the time once waiting threads spun first.
    SpinBeforeSleeping(m_mutex);
}

ReadAhead::~ReadAhead() {
    Stop();
}

void ReadAhead::SetWorkers(int count) {
    Stop();
    m_wanted = count;
}

int ReadAhead::RunningThreads() {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_threads.size());
}

std::string ReadAhead::ChildPath(std::string_view path, std::string_view name) {
    if (path.size() + 1 + name.size() >= PATH_MAX)
        return {};
    std::string child;
    child.reserve(path.size() + 1 + name.size());
    child.append(path);
    if (!path.empty())
        child += '/';
    child.append(name);
    return child;
}

int ReadAhead::HeldParentCap(std::uint64_t limit) {
    constexpr std::uint64_t kLeft = kWalkDescriptors;
    return limit <= kLeft
               ? 0
               : static_cast<int>(std::min<std::uint64_t>((limit - kLeft) / 4, kMostHeldParents));
}

bool ReadAhead::RoomToHold() {
    if (m_heldParents.fetch_add(1, std::memory_order_relaxed) <
        m_heldParentCap.load(std::memory_order_relaxed))
        return true;
    m_heldParents.fetch_sub(1, std::memory_order_relaxed);
    return false;
}

ReadAhead::ParentFd ReadAhead::HoldParent(UniqueFd fd) {
    if (!fd) {
        m_heldParents.fetch_sub(1, std::memory_order_relaxed);
        return nullptr;
    }
    try {
        return std::make_shared<const HeldParent>(std::move(fd), m_heldParents);
    } catch (const std::bad_alloc&) {
        m_heldParents.fetch_sub(1, std::memory_order_relaxed);
        throw;
    }
}

void ReadAhead::StartUpTo(int count) {
    while (static_cast<int>(m_threads.size()) < count) {
        try {
            int index = static_cast<int>(m_threads.size());
            m_threads.emplace_back([this, index] { Work(index); });
        } catch (const std::system_error&) {
            break;
        } catch (const std::bad_alloc&) {
            break;
        }
    }
}

bool ReadAhead::StartThreads() {
    // A child made by fork has none of the workers, so they are stopped before it is made; the
    // parent's next session starts them again.
    static const bool stopsAtFork =
        pthread_atfork([] { ReadAhead::Instance().Stop(); }, nullptr, nullptr) == 0;
    if (!stopsAtFork)
        return false;
    std::lock_guard lock(m_mutex);
    if (!m_threads.empty())
        return true;
    // Before the first worker allocates, so that what they allocate stays in a few arenas; and
    // before any worker runs, room for every descriptor the workers and the folders kept for
    // them may hold beside the walk's, so that no open among them has to grow the table.
    LimitAllocatorArenas();
    ReserveDescriptorTable(kWalkDescriptors + kMostHeldParents + kMostWorkers);
    m_grows = m_wanted < 0;
    m_base = m_grows ? DefaultWorkers() : m_wanted;
    m_active = m_base;
    StartUpTo(m_base);
    return !m_threads.empty();
}

void ReadAhead::Gauge(const Read& read) {
    if (!m_grows || read.opening.count() == 0)
        return;
    bool changed = m_gauge.Count(read.opening);
    if (read.listed.count() != 0)
        changed = m_listGauge.Count(read.listed) || changed;
    if (!changed)
        return;
    // Opens that wait are storage with latency, whose reads are scheduled for it; a cold disk
    // makes its folders' first reads wait while their opens are quick, and wants only more
    // reads in flight.
    m_readsWait.store(m_gauge.Wanted() > m_base, std::memory_order_relaxed);
    int wanted = std::max(m_gauge.Wanted(), m_listGauge.Wanted());
    if (wanted > m_active) {
        StartUpTo(wanted);
        m_active = static_cast<int>(m_threads.size());
        m_park.notify_all();
    } else {
        // Those numbered above the count finish what they took, and then idle; those waiting
        // for work leave the idle ones woken for it.
        m_active = wanted;
        m_wake.notify_all();
    }
}

std::uint64_t ReadAhead::Begin(int fd) {
    End();
    // Workers open folders only confined beneath the root: where the system refuses that, they
    // could open none, and none are started.
    if (m_wanted == 0 || ConfinedOpenRefused(fd) || !StartThreads())
        return 0;
    rlimit limit{};
    std::uint64_t soft = getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 0;
    std::lock_guard lock(m_mutex);
    m_heldParentCap = HeldParentCap(soft);
    // Each worker reading holds a descriptor; more start only while what the walk and the kept
    // folders need leaves two for each.
    std::uint64_t kept = kWalkDescriptors + static_cast<std::uint64_t>(m_heldParentCap.load());
    int most = soft > kept
                   ? static_cast<int>(std::min<std::uint64_t>(kMostWorkers, (soft - kept) / 2))
                   : 0;
    m_gauge.Reset(m_base, m_grows ? most : m_base);
    m_listGauge.Reset(m_base, m_grows ? most : m_base);
    {
        std::lock_guard crowd(m_crowdMutex);
        m_crowd.Reset();
        m_oneAtATime = false;
    }
    m_active = std::min(m_active, m_gauge.Wanted());
    m_readsWait = false;
    // Without the memory for them, the table grows as slots come.
    try {
        m_slots.reserve(kSlotBuckets);
    } catch (const std::bad_alloc&) {
    }
    m_queued += m_slots.bucket_count() * sizeof(void*);
    m_root = fd;
    m_session = ++m_lastSession;
    return m_session;
}

std::uint64_t ReadAhead::BeginEarly(UniqueFd root) {
    if (!root || !Begin(root.get()))
        return 0;
    std::lock_guard lock(m_mutex);
    m_ownRoot = std::move(root);
    m_early = true;
    // No walk will list the root alone first: its subfolders are read as soon as they are
    // found, and the root itself first of all. Without the memory to queue it, the session
    // has nothing to read, and the walk reads the root itself.
    m_entered = true;
    try {
        m_stack.reserve(1);
        Push(&*m_slots.try_emplace(std::string()).first);
    } catch (const std::bad_alloc&) {
        m_slots.clear();
        return m_session;
    }
    m_queued += SlotBytes(0);
    m_wake.notify_one();
    return m_session;
}

std::uint64_t ReadAhead::TakeOver(const struct stat& st) {
    std::lock_guard lock(m_mutex);
    struct stat root {};
    if (!m_session || !m_early || fstat(m_root, &root) != 0 || root.st_dev != st.st_dev ||
        root.st_ino != st.st_ino)
        return 0;
    m_early = false;
    return m_session;
}

bool ReadAhead::Current(std::uint64_t session) {
    std::lock_guard lock(m_mutex);
    return session && session == m_session;
}

template <typename Visit>
void ReadAhead::ForEachChildName(std::string_view path, const Listing& listing, Visit visit) {
    // The root's subfolders are walked one at a time, the last listed first; any other
    // folder's subfolders depth-first, in their order. A subfolder whose path would be too long
    // is never queued, so it has no path here either.
    bool lastFirst = path.empty();
    std::size_t n = listing.size();
    for (std::size_t k = 0; k < n; ++k) {
        ListedEntry entry = listing.at(lastFirst ? n - 1 - k : k);
        if (IsDescended(entry) && path.size() + 1 + entry.name.size() < PATH_MAX)
            visit(entry.name, k);
    }
}

template <typename Visit>
void ReadAhead::ForEachChildPath(std::string_view path, const Listing& listing, Visit visit) {
    ForEachChildName(path, listing, [&](std::string_view name, std::size_t place) {
        visit(ChildPath(path, name), place);
    });
}

std::vector<std::string> ReadAhead::ChildPaths(std::string_view path, const Listing& listing) {
    std::vector<std::string> children;
    children.reserve(listing.descended());
    ForEachChildPath(path, listing,
                     [&](std::string child, std::size_t) { children.push_back(std::move(child)); });
    return children;
}

ReadAhead::Node ReadAhead::MakeSlot(std::string path) {
    // A map of no slots, kept for the room of its buckets, makes each slot as a node of its own.
    Slots& maker = PerThread<Slots>::Get();
    return maker.extract(maker.try_emplace(std::move(path)).first);
}

std::size_t ReadAhead::SlotBytes(std::size_t length) {
    // Its node in the table (the path and the slot, the table's link and the path's hash), the
    // path's characters where they do not fit in the string itself, and the table's bucket and
    // the queue's pointer, each with room for its vector's doubling.
    static const std::size_t kInline = std::string().capacity();
    std::size_t node = Allocated(sizeof(Entry) + 2 * sizeof(void*));
    std::size_t chars = length > kInline ? Allocated(length + 1) : 0;
    return node + chars + 4 * sizeof(void*);
}

std::size_t ReadAhead::ReserveQueued(std::size_t want) {
    // Taken without the lock, so that a worker making its children's slots takes it no more
    // often than it did.
    std::size_t queued = m_queued.load(std::memory_order_relaxed);
    std::size_t granted = 0;
    do {
        granted = queued < kQueuedBudget ? std::min(want, kQueuedBudget - queued) : 0;
    } while (granted > 0 &&
             !m_queued.compare_exchange_weak(queued, queued + granted, std::memory_order_relaxed));
    return granted;
}

void ReadAhead::ReleaseQueued(std::size_t bytes) {
    m_queued.fetch_sub(bytes, std::memory_order_relaxed);
}

std::size_t ReadAhead::ChildSlotsBytes(std::string_view path, const Listing& listing) {
    std::size_t bytes = 0;
    ForEachChildName(path, listing, [&](std::string_view name, std::size_t) {
        bytes += SlotBytes(ChildLength(path, name));
    });
    return bytes;
}

std::vector<ReadAhead::Node> ReadAhead::ChildSlots(std::string_view path, std::string_view order,
                                                   const Listing& listing, QueuedRoom& room,
                                                   const ParentFd& parent) {
    room = QueuedRoom(*this, ChildSlotsBytes(path, listing));
    // Where the queue has no room for them all, those the walk reaches last are left to the
    // walker.
    std::size_t used = 0;
    bool full = false;
    std::vector<Node> slots;
    slots.reserve(std::min(listing.descended(), room.bytes() / SlotBytes(0)));
    ForEachChildName(path, listing, [&](std::string_view name, std::size_t place) {
        std::size_t bytes = SlotBytes(ChildLength(path, name));
        full = full || used + bytes > room.bytes();
        if (full)
            return;
        used += bytes;
        slots.push_back(MakeSlot(ChildPath(path, name)));
        Slot& slot = slots.back().mapped();
        slot.parent = parent;
        slot.order.reserve(order.size() + 5);
        slot.order = order;
        AppendPlace(slot.order, place);
    });
    return slots;
}

bool ReadAhead::Hurry(Entry* entry) {
    // Taking one out of the middle of the heap costs a pass over it, with the lock held: little
    // beside a read that waits, while the heap is no larger than this.
    constexpr std::size_t kMostToPass = 4096;
    if (!ReadsWait() || m_stack.size() > kMostToPass)
        return false;
    auto at = std::find(m_stack.begin(), m_stack.end(), entry);
    if (at == m_stack.end())
        return false;
    try {
        m_urgent.reserve(m_urgent.size() + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    *at = m_stack.back();
    m_stack.pop_back();
    std::make_heap(m_stack.begin(), m_stack.end(), Later{});
    m_urgent.push_back(entry);
    m_wake.notify_one();
    return true;
}

void ReadAhead::Push(Entry* entry) {
    m_stack.push_back(entry);
    std::push_heap(m_stack.begin(), m_stack.end(), Later{});
}

ReadAhead::Entry* ReadAhead::Pop() {
    std::pop_heap(m_stack.begin(), m_stack.end(), Later{});
    Entry* entry = m_stack.back();
    m_stack.pop_back();
    return entry;
}

void ReadAhead::QueueLocked(std::vector<Node>& children, bool inRoot, QueuedRoom& room) {
    for (Node& child : children) {
        std::size_t bytes = SlotBytes(child.key().size());
        if (QueueSlot(child, inRoot))
            room.Take(bytes);
    }
    room.GiveBack();
}

bool ReadAhead::QueueSlot(Node& child, bool inRoot) {
    std::vector<Entry*>& queue = inRoot && !m_entered ? m_dormant : m_stack;
    // Room in the queue first, so that a slot is never made that the queue does not hold.
    if (queue.size() == queue.capacity())
        queue.reserve(2 * queue.size() + 16);
    auto queued = m_slots.insert(std::move(child));
    if (!queued.inserted) {
        child = std::move(queued.node);
        return false;
    }
    if (&queue == &m_dormant) {
        queue.push_back(&*queued.position);
        return true;
    }
    Push(&*queued.position);
    // Waking only idle workers, one per folder, saves the walker from a crowd at the lock; while
    // what is held leaves no room, none would read it.
    if (m_idle > m_waking && m_held < kHeldBudget) {
        ++m_waking;
        m_wake.notify_one();
    }
    return true;
}

void ReadAhead::QueueInRoot(std::uint64_t session, std::string_view name) {
    std::string path = ChildPath("", name);
    if (path.empty())
        return;
    Node child = MakeSlot(std::move(path));
    child.mapped().order.reserve(5);
    std::lock_guard lock(m_mutex);
    if (!session || session != m_session)
        return;
    // The one met last is walked first. Without room in the queue, the walker reads the folder
    // itself.
    AppendPlace(child.mapped().order, UINT32_MAX - m_rootMet++);
    std::size_t bytes = SlotBytes(child.key().size());
    QueuedRoom room(*this, bytes);
    if (room.bytes() == bytes && QueueSlot(child, true))
        room.Take(bytes);
}

void ReadAhead::Queue(std::uint64_t session, std::string_view path, std::string_view order,
                      const Listing& listing, int dirfd) {
    // The root's subfolders are opened in the root itself.
    ParentFd held;
    if (dirfd >= 0 && !path.empty() && listing.descended() > 0 && RoomToHold())
        held = HoldParent(UniqueFd(fcntl(dirfd, F_DUPFD_CLOEXEC, 0)));
    QueuedRoom room;
    std::vector<Node> children = ChildSlots(path, order, listing, room, held);
    std::lock_guard lock(m_mutex);
    if (!session || session != m_session)
        return;
    QueueLocked(children, path.empty(), room);
}

void ReadAhead::Enter() {
    // The root's subfolders join whatever is queued already, which they follow in the walk. Without
    // the memory for that, they stay unread, and the walker reads each itself.
    m_entered = true;
    try {
        m_stack.reserve(m_stack.size() + m_dormant.size());
    } catch (const std::bad_alloc&) {
        m_dormant.clear();
        return;
    }
    for (Entry* entry : m_dormant)
        Push(entry);
    m_dormant.clear();
    if (!m_stack.empty())
        m_wake.notify_all();
}

std::unique_ptr<Listing> ReadAhead::Take(std::uint64_t session, const std::string& path,
                                         Stamp& stamp, std::string& order) {
    // The slot taken is freed once the lock is given up.
    Node taken;
    std::unique_lock lock(m_mutex);
    if (!session || session != m_session)
        return nullptr;
    if (!m_entered)
        Enter();
    auto it = m_slots.find(path);
    if (it == m_slots.end())
        return nullptr;
    // The entry stays where it is while workers queue folders meanwhile.
    Entry& entry = *it;
    Slot& slot = entry.second;
    // Without the memory to copy it, the walker's own reads are queued as if last among their
    // siblings.
    try {
        order = slot.order;
    } catch (const std::bad_alloc&) {
    }
    // Where the walker waits, the lock is given up and workers queuing folders meanwhile may
    // move the table's buckets, so the slot is looked up again to be taken out.
    bool waits = slot.state == State::Pending || slot.state == State::Reading;
    if (slot.state == State::Pending && Hurry(&entry))
        WaitForRead(
            lock, [&] { return slot.state != State::Pending; }, &entry);
    WaitForRead(
        lock, [&] { return slot.state != State::Reading; }, &entry);
    std::unique_ptr<Listing> listing;
    if (slot.state == State::Done) {
        listing = std::move(slot.listing);
        stamp = slot.stamp;
        MakeRoom(listing->bytes());
    }
    // A folder given back to the queue while the walker waited is pending again, and dropped.
    taken = Drop(waits ? m_slots.find(entry.first) : it);
    return listing;
}

void ReadAhead::Discard(std::uint64_t session, std::string_view path, const Listing& listing) {
    std::unique_lock lock(m_mutex);
    if (!session || session != m_session)
        return;
    ForgetBelow(ChildPaths(path, listing), &lock);
}

void ReadAhead::ForgetBelow(std::vector<std::string> forget, std::unique_lock<std::mutex>* lock) {
    while (!forget.empty()) {
        std::string key = std::move(forget.back());
        forget.pop_back();
        auto it = m_slots.find(key);
        if (it == m_slots.end())
            continue;
        Slot& slot = it->second;
        if (slot.state == State::Reading) {
            // The worker drops a cancelled listing itself, and forgets what it queued below it;
            // the walker waits for it, which keeps what the workers hold within what the walk
            // may still want.
            slot.cancel = true;
            if (lock)
                WaitForRead(*lock, [&] { return m_slots.find(key) == m_slots.end(); });
            continue;
        }
        if (slot.state == State::Done) {
            std::vector<std::string> below = ChildPaths(key, *slot.listing);
            forget.insert(forget.end(), std::make_move_iterator(below.begin()),
                          std::make_move_iterator(below.end()));
            MakeRoom(slot.listing->bytes());
        }
        Drop(it);
    }
}

ReadAhead::Node ReadAhead::Drop(Slots::iterator at) {
    Slot& slot = at->second;
    if (slot.state == State::Pending) {
        slot.state = State::Dropped;
        slot.parent.reset();
    }
    if (slot.state == State::Dropped)
        return Node();
    // A slot done or failed is counted with what is held.
    MakeRoom(SlotBytes(at->first.size()));
    return m_slots.extract(at);
}

void ReadAhead::Erase(Entry& entry) {
    // Only a slot still counted in the queue is erased here: dropped, or given up while read.
    ReleaseQueued(SlotBytes(entry.first.size()));
    m_slots.erase(m_slots.find(entry.first));
}

bool ReadAhead::End() {
    std::unique_lock lock(m_mutex);
    if (!m_session)
        return false;
    m_session = 0;
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        if (it->second.state == State::Reading) {
            it->second.cancel = true;
            ++it;
        } else {
            it = m_slots.erase(it);
        }
    }
    m_stack.clear();
    m_urgent.clear();
    m_dormant.clear();
    m_entered = false;
    m_rootMet = 0;
    WaitForRead(lock, [&] { return m_reading == 0; });
    // Only now, as workers give back the room they reserved as they finish.
    m_held = 0;
    m_queued = 0;
    m_slots.clear();
    m_root = -1;
    m_ownRoot.reset();
    m_early = false;
    return true;
}

void ReadAhead::Stop() {
    End();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        threads = std::move(m_threads);
        m_threads.clear();
    }
    m_wake.notify_all();
    m_park.notify_all();
    for (auto& thread : threads)
        thread.join();
    std::lock_guard lock(m_mutex);
    m_stopping = false;
}

void ReadAhead::MakeRoom(std::size_t bytes) {
    bool full = m_held >= kHeldResume;
    m_held -= bytes;
    if (full && m_held < kHeldResume)
        m_wake.notify_all();
}

void ReadAhead::Work(int index) {
    // The batch's room is made once, so that taking folders to read, with the lock held, never
    // fails half-way; a worker that cannot make it does no work at all.
    std::vector<Read> batch;
    try {
        batch.reserve(kBatch);
    } catch (const std::bad_alloc&) {
        return;
    }
    std::unique_lock lock(m_mutex);
    for (;;) {
        // A worker started while reads waited idles once they are quick again.
        m_park.wait(lock, [&] { return m_stopping || index < m_active; });
        auto toRead = [&] { return !m_stack.empty() && m_held < kHeldBudget; };
        auto ready = [&] { return m_stopping || !m_urgent.empty() || ToHelp() || toRead(); };
        // Each wake-up counts off one of those asked for, also one that finds the work taken
        // and waits again: otherwise the count of workers being woken stays high, and work
        // queued later wakes no idle worker.
        ++m_idle;
        while (!ready() && index < m_active) {
            m_wake.wait(lock);
            m_waking = std::max(0, m_waking - 1);
        }
        --m_idle;
        if (m_stopping)
            return;
        if (index >= m_active)
            continue;
        // Where one folder's lookups are answered one at a time, helpers there only queue up
        // behind one another: a folder of the queue is read first.
        Examining* help =
            m_urgent.empty() && !(toRead() && ReadBeforeHelping()) ? ToHelp() : nullptr;
        if (help) {
            Examining& examining = *help;
            ++examining.helpers;
            lock.unlock();
            ExamineRanges(examining);
            lock.lock();
            if (--examining.helpers == 0)
                m_helped.notify_all();
            continue;
        }
        // Several small folders to a turn at the lock, while there are plenty for every worker,
        // keep the walker from waiting there.
        std::size_t share = m_stack.size() / (2 * static_cast<std::size_t>(m_active));
        // Where reads wait, each folder is taken on its own, as one read after another by the
        // same worker would keep the walk waiting for the last.
        std::size_t take = ReadsWait() ? 1 : std::clamp<std::size_t>(share, 1, kBatch);
        batch.clear();
        while (batch.size() < take && (!m_urgent.empty() || !m_stack.empty())) {
            Entry* entry = m_urgent.empty() ? Pop() : m_urgent.back();
            if (!m_urgent.empty())
                m_urgent.pop_back();
            if (entry->second.state != State::Pending) {
                if (entry->second.state == State::Dropped)
                    Erase(*entry);
                continue;
            }
            entry->second.state = State::Reading;
            ++m_reading;
            Read& read = batch.emplace_back();
            read.entry = entry;
            read.parent = std::move(entry->second.parent);
        }
        if (batch.empty())
            continue;
        int root = m_root;
        lock.unlock();
        std::size_t published = 0;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            ReadOne(root, batch, i);
            // A walker waiting for one of these is told at once.
            if (m_walkerWaits.load(std::memory_order_relaxed) || i + 1 == batch.size()) {
                lock.lock();
                bool awaited = false;
                for (; published <= i; ++published) {
                    Read& read = batch[published];
                    awaited = awaited || !m_awaited || m_awaited == read.entry;
                    Gauge(read);
                    Publish(read);
                }
                if (m_walkerWaits && awaited)
                    m_done.notify_all();
                if (i + 1 < batch.size())
                    lock.unlock();
            }
        }
    }
}

UniqueFd ReadAhead::OpenQueued(int root, const ParentFd& parent, const std::string& path) {
    if (parent)
        return OpenBelow(parent->fd(), LeafName(path));
    return OpenBelow(root, path.c_str());
}

// A read that runs out of memory yields no listing, and the walker reads the folder itself.
void ReadAhead::ReadOne(int root, std::vector<Read>& batch, std::size_t index) {
    Read& read = batch[index];
    // The parent's descriptor is closed once the last of its subfolders is open, or given up.
    ParentFd parent = std::move(read.parent);
    try {
        read.listing = std::make_unique<Listing>();
        read.read = false;
        if (read.slot().cancel)
            return;
        OpenTimer timer(m_grows);
        UniqueFd fd = OpenQueued(root, parent, read.path());
        read.opening = timer.Waited();
        parent.reset();
        struct stat st {};
        if (!fd || fstat(fd.get(), &st) != 0 || ChangedThisTick(st))
            return;
        read.stamp = Stamp::Of(st);
        DirStream stream(std::move(fd));
        // The names first, and the subfolders among them queued, and only then the entries
        // examined: what lies below is read meanwhile.
        read.listing->ReadFrom(stream, kUnreservedCap, &read.slot().cancel, false);
        read.listed = timer.Waited();
        // A large folder is read on, as far as the listings held leave room for, so that the
        // walker's thread has less of it to examine itself.
        if (ReadOn(read, stream, kListingRoom, kListingCap))
            ReadOn(read, stream, kLargeRoom, kLargeListingCap);
        if (read.slot().cancel)
            return;
        // The folder's descriptor is kept for its subfolders to be opened in, each as one name
        // rather than a path from the root; the root's are opened in the root itself.
        ParentFd held;
        auto hold = [&] {
            if (!held && !read.path().empty() && read.listing->descended() > 0 &&
                !read.slot().cancel && RoomToHold())
                held = HoldParent(stream.Release());
            return held ? held->fd() : stream.fd();
        };
        // A small folder is examined at once, its subfolders queued with its listing, unless
        // reads wait: then, as for a large folder, its subfolders are queued first, so that their
        // reads wait while its entries are examined, and its entries are examined together.
        bool wait = ReadsWait();
        std::size_t size = read.listing->size();
        bool together = size >= (wait ? 2 * kWaitingRange : kExamineWithHelp);
        if (together || (wait && read.listing->descended() > 0)) {
            int dirfd = hold();
            QueueEarly(read, held);
            if (together)
                ExamineAll(read, dirfd, batch, index, wait);
            else
                ExamineTimed(*read.listing, dirfd, 0, size, wait);
        } else {
            ExamineTimed(*read.listing, stream.fd(), 0, size, wait);
        }
        bool foundMore = read.listing->Settle();
        // A listing cut short is handed over as it is: the walker takes its entries from memory
        // and reads the rest of the folder from where the worker's stream stopped.
        read.read = !read.slot().cancel;
        // Subfolders found only by examining them are queued with the listing.
        if (read.read && (foundMore || !read.queued)) {
            hold();
            read.children =
                ChildSlots(read.path(), read.slot().order, *read.listing, read.childRoom, held);
        }
    } catch (const std::bad_alloc&) {
        read.listing.reset();
        read.children.clear();
        read.childRoom.GiveBack();
        read.read = false;
    }
}

bool ReadAhead::ReadOn(Read& read, DirStream& stream, std::size_t room, std::size_t cap) {
    // The room is taken a step at a time, so that a folder a little past the first cap does
    // not need the whole room free to be read whole.
    std::size_t taken = 0;
    while (!read.listing->complete() && !read.slot().cancel && taken < room) {
        std::size_t step = std::min(kReadOnStep, room - taken);
        if (!Reserve(step))
            return false;
        taken += step;
        read.reserved += step;
        read.listing->ReadFrom(stream, std::min(cap, kUnreservedCap + read.reserved),
                               &read.slot().cancel, false);
    }
    return taken == room && !read.listing->complete();
}

void ReadAhead::QueueEarly(Read& read, const ParentFd& held) {
    QueuedRoom room;
    std::vector<Node> children =
        ChildSlots(read.path(), read.slot().order, *read.listing, room, held);
    std::lock_guard lock(m_mutex);
    if (read.slot().cancel)
        return;
    read.queued = true;
    QueueLocked(children, read.path().empty(), room);
}

ReadAhead::Examining* ReadAhead::ToHelp() {
    // One whose ranges are all taken has nothing for a helper: it leaves the list, so that an
    // idle worker does not come back to it again and again while the last ranges are examined.
    std::erase_if(m_examining, [](const Examining* e) {
        return e->next.load(std::memory_order_relaxed) >= e->total ||
               e->cancel->load(std::memory_order_relaxed);
    });
    if (m_examining.empty())
        return nullptr;
    // The listing that comes first in the walk's order is the one the walk waits for soonest.
    return *std::min_element(
        m_examining.begin(), m_examining.end(),
        [](const Examining* a, const Examining* b) { return *a->order < *b->order; });
}

void ReadAhead::ExamineRanges(Examining& examining) {
    examining.examiners.fetch_add(1, std::memory_order_relaxed);
    for (;;) {
        std::size_t begin = examining.next.fetch_add(examining.range, std::memory_order_relaxed);
        if (begin >= examining.total || examining.cancel->load(std::memory_order_relaxed))
            break;
        ExamineTimed(*examining.listing, examining.fd, begin,
                     std::min(begin + examining.range, examining.total), examining.timed,
                     &examining.examiners);
    }
    examining.examiners.fetch_sub(1, std::memory_order_relaxed);
}

std::size_t ReadAhead::ExamineTimed(Listing& listing, int fd, std::size_t begin, std::size_t end,
                                    bool timed, const std::atomic<int>* examiners) {
    if (!timed)
        return listing.Examine(fd, begin, end);
    auto count = [&] { return examiners ? examiners->load(std::memory_order_relaxed) : 1; };
    int before = count();
    auto started = std::chrono::steady_clock::now();
    std::size_t examined = listing.Examine(fd, begin, end);
    auto took = std::chrono::steady_clock::now() - started;
    int fewest = std::min(before, count());
    std::lock_guard lock(m_crowdMutex);
    m_crowd.Count(fewest, examined, took);
    m_oneAtATime.store(m_crowd.OneAtATime(), std::memory_order_relaxed);
    return examined;
}

bool ReadAhead::ReadBeforeHelping() const {
    return ReadsWait() && m_oneAtATime.load(std::memory_order_relaxed);
}

void ReadAhead::ExamineAll(Read& read, int fd, std::vector<Read>& batch, std::size_t index,
                           bool wait) {
    Examining examining{read.listing.get(),
                        fd,
                        &read.slot().cancel,
                        read.listing->size(),
                        wait ? kWaitingRange : kExamineRange,
                        &read.slot().order};
    examining.timed = wait;
    // Help costs more than it saves where entries are examined from memory: it is asked for
    // only when the first range took as long as the disk takes, or when reads wait.
    if (!wait) {
        auto started = std::chrono::steady_clock::now();
        examining.next = kExamineRange;
        examining.listing->Examine(fd, 0, kExamineRange);
        if (!m_alwaysTogether && std::chrono::steady_clock::now() - started < kSlowRange) {
            ExamineRanges(examining);
            return;
        }
    }
    {
        std::lock_guard lock(m_mutex);
        m_examining.push_back(&examining);
        // The folders taken with this one and not begun go back on top of the queue, in the
        // order they were taken; one the walker has given up meanwhile is forgotten. The walker
        // may be waiting for either.
        while (batch.size() > index + 1) {
            Read& later = batch.back();
            --m_reading;
            if (later.slot().cancel) {
                Erase(*later.entry);
            } else {
                later.slot().state = State::Pending;
                later.slot().parent = std::move(later.parent);
                Push(later.entry);
            }
            batch.pop_back();
        }
        if (m_walkerWaits)
            m_done.notify_all();
        std::size_t ranges = examining.total / examining.range;
        for (std::size_t k = 1; k < ranges && m_idle > m_waking; ++k) {
            ++m_waking;
            m_wake.notify_one();
        }
    }
    ExamineRanges(examining);
    std::unique_lock lock(m_mutex);
    std::erase(m_examining, &examining);
    m_helped.wait(lock, [&] { return examining.helpers == 0; });
}

bool ReadAhead::Reserve(std::size_t room) {
    std::lock_guard lock(m_mutex);
    if (m_held + room > kHeldBudget)
        return false;
    m_held += room;
    return true;
}

void ReadAhead::Publish(Read& read) {
    Slot& slot = read.slot();
    --m_reading;
    // The listing itself is counted below, in place of the room it was given.
    MakeRoom(std::exchange(read.reserved, 0));
    // So is the slot, done, with what is held: no longer in the queue.
    std::size_t slotBytes = SlotBytes(read.path().size());
    if (slot.cancel) {
        // What was queued below it is not wanted either; without the memory to find it all,
        // some stays held until the session ends.
        if (read.queued && read.listing) {
            try {
                ForgetBelow(ChildPaths(read.path(), *read.listing), nullptr);
            } catch (const std::bad_alloc&) {
            }
        }
        Erase(*read.entry);
    } else if (read.read && read.listing) {
        slot.stamp = read.stamp;
        ReleaseQueued(slotBytes);
        m_held += read.listing->bytes() + slotBytes;
        slot.listing = std::move(read.listing);
        slot.state = State::Done;
        // Subfolders that cannot be queued are read by the walker when it gets to them.
        try {
            QueueLocked(read.children, read.path().empty(), read.childRoom);
        } catch (const std::bad_alloc&) {
            read.children.clear();
        }
    } else {
        ReleaseQueued(slotBytes);
        m_held += slotBytes;
        slot.state = State::Failed;
    }
    // The room its children did not take is given back, and the slots of subfolders queued
    // already are freed here, and with them the descriptors they kept, so that none outlives
    // the session.
    read.childRoom.GiveBack();
    read.children.clear();
}
