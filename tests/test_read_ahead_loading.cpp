// The read-ahead's workers list folders while a library is being loaded. A program's start-up
// begins reading the folder it will walk and then loads the program proper and the toolkit's
// libraries; the loader holds its lock until a library and all it needs are loaded and bound,
// and a worker that needed that lock (as the first use of a thread-local object with a
// destructor does) would stop there until the program was up.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "fixture.h"
#include "platform/base/unique_fd.h"
#include "platform/files/per_thread.h"
#include "platform/files/read_ahead.h"

namespace {

// A pipe whose two ends close with it; neither is valid when it could not be made.
struct Pipe {
    Pipe() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) == 0) {
            readEnd.reset(fds[0]);
            writeEnd.reset(fds[1]);
        }
    }
    UniqueFd readEnd;
    UniqueFd writeEnd;
};

// Loads loading_hold on a thread of its own and returns once the loader is inside it, holding
// its lock, which it keeps until Finish (or the destructor) lets the loading end.
class LongLoad {
public:
    LongLoad() {
        if (!m_begun.readEnd || !m_end.readEnd)
            return;
        std::string fds =
            std::to_string(m_begun.writeEnd.get()) + "," + std::to_string(m_end.readEnd.get());
        setenv("COBBLEBY_TEST_LOADING", fds.c_str(), 1);
        m_thread = std::thread([this] {
            m_library = dlopen(COBBLEBY_LOADING_HOLD, RTLD_NOW);
            // A library that could not be loaded never says it has begun: this says so instead.
            char failed = 1;
            if (m_library == nullptr && write(m_begun.writeEnd.get(), &failed, 1) != 1)
                std::perror("LongLoad");
        });
        char byte = 1;
        m_holding = read(m_begun.readEnd.get(), &byte, 1) == 1 && byte == 0;
    }
    ~LongLoad() {
        Finish();
        unsetenv("COBBLEBY_TEST_LOADING");
    }
    LongLoad(const LongLoad&) = delete;
    LongLoad& operator=(const LongLoad&) = delete;

    bool holding() const { return m_holding; }

    // Lets the loading end; true when the library was loaded.
    bool Finish() {
        if (m_thread.joinable()) {
            char byte = 0;
            if (m_holding && write(m_end.writeEnd.get(), &byte, 1) != 1)
                std::perror("LongLoad");
            m_thread.join();
        }
        if (m_library) {
            dlclose(m_library);
            m_library = nullptr;
            m_loaded = true;
        }
        return m_loaded;
    }

private:
    Pipe m_begun;
    Pipe m_end;
    std::thread m_thread;
    void* m_library = nullptr;
    bool m_holding = false;
    bool m_loaded = false;
};

// The folders of which a close after reading was seen, among those watched, within the time
// given: a worker closes a folder it has read that has no subfolders to open in it.
class ReadsSeen {
public:
    ReadsSeen() : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

    bool Watch(const std::string& folder) {
        int wd = inotify_add_watch(m_fd.get(), folder.c_str(), IN_CLOSE_NOWRITE);
        if (wd < 0)
            return false;
        m_watched.insert(wd);
        return true;
    }

    // Waits until every folder watched was read, or the time is up; returns how many were.
    std::size_t WaitForAll(std::chrono::milliseconds within) {
        auto until = std::chrono::steady_clock::now() + within;
        while (m_seen.size() < m_watched.size()) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            pollfd p{m_fd.get(), POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                continue;
            alignas(inotify_event) char buffer[4096];
            ssize_t n = read(m_fd.get(), buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (m_watched.count(event->wd))
                    m_seen.insert(event->wd);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return m_seen.size();
    }

private:
    UniqueFd m_fd;
    std::set<int> m_watched;
    std::set<int> m_seen;
};

TEST(ReadAheadWhileLoading, WorkersReadTheTreeWhileALibraryIsBeingLoaded) {
    TempTree t;
    std::vector<std::string> leaves;
    for (char a = '1'; a <= '4'; ++a) {
        for (char b = '1'; b <= '2'; ++b) {
            std::string leaf = std::string("a") + a + "/b" + b;
            t.File(leaf + "/f", 100);
            leaves.push_back(t / leaf);
        }
    }
    // A folder changed within the coarse clock's current tick is not read ahead.
    usleep(20000);
    ReadsSeen seen;
    for (const std::string& leaf : leaves)
        ASSERT_TRUE(seen.Watch(leaf));

    // The workers are started, and first list and queue folders, while the loader is busy.
    ReadAhead ahead;
    ahead.SetWorkers(2);
    LongLoad load;
    ASSERT_TRUE(load.holding());
    UniqueFd root(open(t.str().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(root);
    ASSERT_NE(ahead.BeginEarly(std::move(root)), 0u);
    EXPECT_EQ(seen.WaitForAll(std::chrono::seconds(20)), leaves.size());
    EXPECT_TRUE(load.Finish());
}

struct Counted {
    Counted() { ++made; }
    ~Counted() { ++destroyed; }
    int value = 0;
    static inline std::atomic<int> made = 0;
    static inline std::atomic<int> destroyed = 0;
};

// Each thread has one object of its own, kept from one call to the next and destroyed when the
// thread ends.
TEST(PerThread, EachThreadHasItsOwnObjectUntilItEnds) {
    Counted::made = 0;
    Counted::destroyed = 0;
    PerThread<Counted>::Get().value = 7;
    std::vector<std::thread> threads;
    std::atomic<int> separate = 0;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&separate, i] {
            Counted& mine = PerThread<Counted>::Get();
            mine.value = i;
            if (&PerThread<Counted>::Get() == &mine && PerThread<Counted>::Get().value == i)
                ++separate;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(separate, 4);
    EXPECT_EQ(Counted::made, 5);
    EXPECT_EQ(Counted::destroyed, 4);
    EXPECT_EQ(PerThread<Counted>::Get().value, 7);
}

} // namespace
