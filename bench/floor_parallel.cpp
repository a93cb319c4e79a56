#include "bench/floor_parallel.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "bench/floor_listing.h"
#include "platform/base/unique_fd.h"

namespace {

// Found subfolders go to the shared stack in batches of this many, and at the end of each
// listing, so that a large folder gives the other threads work before it is finished.
constexpr std::size_t kBatch = 32;

struct Pending {
    std::shared_ptr<const UniqueFd> parent;
    std::string name;
};

// The folders still to be walked, and how many threads are walking one: the walk is over when
// the stack is empty and none is.
class FolderStack {
public:
    // The caller walks a folder (the root) before any is taken.
    FolderStack() : m_busy(1) {}

    // Moves batch onto the stack, leaving it empty.
    void Push(std::vector<Pending>& batch) {
        if (batch.empty())
            return;
        {
            std::lock_guard lock(m_mutex);
            for (Pending& p : batch)
                m_items.push_back(std::move(p));
        }
        if (batch.size() == 1)
            m_changed.notify_one();
        else
            m_changed.notify_all();
        batch.clear();
    }

    // Takes the folder pushed last, waiting while the stack is empty and another thread may
    // still push; false once the walk is over. A true return is to be answered by Done.
    bool Take(Pending& out) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_items.empty() || m_busy == 0; });
        if (m_items.empty())
            return false;
        out = std::move(m_items.back());
        m_items.pop_back();
        ++m_busy;
        return true;
    }

    // The folder taken last by this thread (or the root) has been walked.
    void Done() {
        std::lock_guard lock(m_mutex);
        if (--m_busy == 0 && m_items.empty())
            m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Pending> m_items;
    int m_busy;
};

// Each thread's own totals and buffer, on a cache line of its own.
struct alignas(64) Worker {
    FloorTotals below;
    std::unique_ptr<char[]> buffer = std::make_unique<char[]>(kFloorBufferSize);
};

// Lists the open folder fd into own, pushing its subfolders.
void List(FolderStack& stack, UniqueFd fd, Worker& worker, FloorTotals& own) {
    auto self = std::make_shared<const UniqueFd>(std::move(fd));
    std::vector<Pending> found;
    ListFloorFolder(self->get(), worker.buffer.get(), own, [&](int, const char* name) {
        found.push_back({self, name});
        if (found.size() >= kBatch)
            stack.Push(found);
    });
    stack.Push(found);
}

void Work(FolderStack& stack, Worker& worker) {
    Pending next;
    while (stack.Take(next)) {
        UniqueFd fd(openat(next.parent->get(), next.name.c_str(), kFloorOpenFlags));
        next.parent.reset();
        if (fd)
            List(stack, std::move(fd), worker, worker.below);
        stack.Done();
    }
}

} // namespace

FloorSplit FloorWalkParallel(const char* root, int threads) {
    FloorSplit split;
    UniqueFd fd(open(root, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        return split;
    FolderStack stack;
    std::vector<Worker> workers(threads > 1 ? static_cast<std::size_t>(threads) : 1);
    std::vector<std::thread> started;
    for (std::size_t i = 1; i < workers.size(); ++i) {
        try {
            started.emplace_back(Work, std::ref(stack), std::ref(workers[i]));
        } catch (const std::system_error&) {
            break;
        }
    }
    List(stack, std::move(fd), workers[0], split.top);
    stack.Done();
    Work(stack, workers[0]);
    for (std::thread& t : started)
        t.join();
    for (const Worker& w : workers) {
        split.below.files += w.below.files;
        split.below.bytes += w.below.bytes;
    }
    return split;
}
