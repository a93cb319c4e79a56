// What the read-ahead holds stays within its budget however far ahead of the walk its workers
// could read: on a tree of 200,000 small folders, with the walk held up at its start, the heap
// grows by the budget and what each worker keeps, not by the tree; and the walk, which never
// waits for memory, still counts every folder.

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iterator>
#include <malloc.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "fixture.h"
#include "platform/files/find.h"
#include "scan/tallies.h"
#include "scan/walker.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__GLIBC__)
constexpr bool kHeapCounted = false;
#else
constexpr bool kHeapCounted = true;
#endif

// The read-ahead's budget is 16 MiB in all (listings held with their slots, and folders
// queued); each worker keeps a little of its own beside it (the room it gathers a listing in,
// the listing it is reading). Without the objects and slots counted, the workers held the whole
// tree: about 300 bytes a folder, 60 MiB here.
constexpr std::size_t kHeldAtMost = 20u << 20;

// One folder of 20 folders of 20 folders of 500 empty folders, 200,421 folders: the walk streams
// the top folder, queuing its subfolders as it meets them, so all of them are in the one below
// it. They are made relative to their parents' descriptors, since so many made by path take
// seconds more.
constexpr int kCounts[] = {1, 20, 20, 500};
constexpr long kFolders = 1 + 20 + 20 * 20 + 20 * 20 * 500;

void MakeFolders(int dir, std::size_t depth) {
    for (int i = 0; i < kCounts[depth]; ++i) {
        std::string name = "folder" + std::to_string(i);
        ASSERT_EQ(mkdirat(dir, name.c_str(), 0755), 0);
        if (depth + 1 == std::size(kCounts))
            continue;
        int sub = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(sub, 0);
        MakeFolders(sub, depth + 1);
        close(sub);
    }
}

std::size_t HeapInUse() {
#if defined(__GLIBC__)
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

long g_folders = 0;
bool g_paused = false;
std::size_t g_peak = 0;

// Once the walk is two levels below the top, where the workers read everything queued, waits
// until what the heap holds stops growing: the workers have read as far as they may.
void WaitForTheWorkers() {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::size_t last = HeapInUse();
    for (int still = 0; still < 10 && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::size_t now = HeapInUse();
        g_peak = std::max(g_peak, now);
        still = now > last + (64 << 10) ? 0 : still + 1;
        last = std::max(last, now);
    }
}

void CountFolder(const WIN32_FIND_DATAA*, LPCSTR pszPath, int nPhase) {
    if (nPhase != 0)
        return;
    ++g_folders;
    if (!g_paused && std::count(pszPath, pszPath + std::strlen(pszPath), '\\') >= 3) {
        g_paused = true;
        WaitForTheWorkers();
    }
    if (g_folders % 1024 == 0)
        g_peak = std::max(g_peak, HeapInUse());
}

TEST(ReadAheadMemory, WhatWorkersHoldStaysWithinTheBudgetWhileTheWalkWaits) {
    if (!kHeapCounted)
        GTEST_SKIP() << "the sanitizers' allocators keep counts of their own";
    TempTree t;
    int root = open(t.str().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(root, 0);
    MakeFolders(root, 0);
    close(root);
    SetFindReadAheadWorkers(4);
    g_folders = 0;
    g_paused = false;
    std::size_t before = HeapInUse();
    g_peak = before;
    WalkFolder(t.str().c_str(), "*.*", CountFile, CountFolder, WALK_RECURSIVE);
    FindStopReadAhead();
    EXPECT_TRUE(g_paused);
    EXPECT_EQ(g_folders, kFolders);
    EXPECT_LE(g_peak - before, kHeldAtMost) << (g_peak - before) / 1024 << " KiB";
}

} // namespace
