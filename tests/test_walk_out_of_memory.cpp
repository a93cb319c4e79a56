// Memory running out inside a walk, at each allocation the walk makes in turn: the find service
// fails the enumeration that met it, so the walk ends without an exception, counts nothing it
// should not, leaves nothing open, and the staged scan still walks every queued subfolder.

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "alloc_faults.h"
#include "platform/files/find.h"
#include "platform/files/last_error.h"
#include "scan_harness.h"

namespace {

// A small tree with files at every depth, an empty subfolder and a file that never counts.
void MakeTree(const TempTree& t) {
    t.File("own1", 100);
    t.File("own2", 200);
    t.File("a/x", 1000);
    t.File("a/deep/y", 2000);
    t.File("a/deep/deeper/z", 3000);
    t.File("b/w", 4000);
    t.File("b/.hidden", 5);
    t.Dir("c");
    t.File("d/e/f/g", 10);
    for (int i = 0; i < 20; ++i)
        t.File("many/f" + std::to_string(i), 1);
}

// Reports a subfolder without allocating anything, so that only the find service allocates.
void CountSubfolder(const WIN32_FIND_DATAA*, LPCSTR, int) {
    ++g_nSubfolders;
}

enum class Walk {
    TopLevel,   // the first stage: own files counted, subfolders reported
    Subfolders, // the second stage: each queued subfolder's tree, one walk after another
    Recursive,  // one walk of the whole tree
};

struct FaultCase {
    const char* name;
    Walk walk;
    bool persistent; // every allocation fails from the nth on, not the nth alone
};

struct Outcome {
    Totals got;
    bool threw = false;
    std::size_t subfolderWalks = 0; // walks of queued subfolders that returned
    std::uint64_t failed = 0;       // allocations that failed
};

class WalkOutOfMemory : public ScanTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    // The walk of the case with the nth allocation failing (0: none), from fresh tallies.
    Outcome Run(const std::string& folder, std::uint64_t nth) {
        Outcome o;
        ResetTallies();
        Walk walk = GetParam().walk;
        if (walk == Walk::Subfolders) {
            // The first stage, without faults, queues the subfolders as the window's does.
            o.got = ScanTopLevel(folder);
            o.got.files = o.got.bytes = 0;
            g_nFiles = g_nBytes = 0;
        }
        FailAllocations(nth, GetParam().persistent);
        try {
            if (walk == Walk::TopLevel) {
                WalkFolder(folder.c_str(), "*.*", CountFile, CountSubfolder, WALK_SUBFOLDERS);
            } else if (walk == Walk::Recursive) {
                WalkFolder(folder.c_str(), "*.*", CountFile, nullptr, WALK_RECURSIVE);
            } else {
                for (POSITION pos = g_subfolderList.GetHeadPosition(); pos; ++o.subfolderWalks)
                    WalkFolder(g_subfolderList.GetNext(pos), "*.*", CountFile, nullptr,
                               WALK_RECURSIVE);
            }
        } catch (...) {
            o.threw = true;
        }
        StopFailingAllocations();
        o.failed = AllocationsFailed();
        o.got.files += g_nFiles;
        o.got.bytes += g_nBytes;
        if (walk != Walk::Subfolders)
            o.got.subfolders = g_nSubfolders;
        g_subfolderList.RemoveAll();
        return o;
    }
};

TEST_P(WalkOutOfMemory, EveryAllocationFailingInTurnEndsTheWalkQuietly) {
    TempTree t;
    MakeTree(t);
    const int nFds = DescriptorsAfterWalks();
    const Outcome truth = Run(t.str(), 0);
    ASSERT_FALSE(truth.threw);
    ASSERT_GT(truth.got.files, 0);
    const std::size_t nQueued = static_cast<std::size_t>(ScanTopLevel(t.str()).subfolders);
    g_subfolderList.RemoveAll();

    // A walk that hung would stop the test here.
    alarm(240);
    std::uint64_t nth = 1;
    for (; nth < 100000; ++nth) {
        Outcome o = Run(t.str(), nth);
        SCOPED_TRACE("allocation " + std::to_string(nth) + " failed");
        EXPECT_FALSE(o.threw);
        EXPECT_LE(o.got.files, truth.got.files);
        EXPECT_LE(o.got.bytes, truth.got.bytes);
        EXPECT_LE(o.got.subfolders, truth.got.subfolders);
        if (GetParam().walk == Walk::Subfolders) {
            EXPECT_EQ(o.subfolderWalks, nQueued);
        }
        EXPECT_EQ(OpenEnumerationCount(), 0);
        EXPECT_EQ(DescriptorsAfterWalks(), nFds);
        // Nothing that failed is remembered: the same walk with memory to spare is exact.
        EXPECT_EQ(Run(t.str(), 0).got, truth.got);
        if (o.failed == 0) {
            // Past the walk's last allocation: nothing failed, and so nothing was lost.
            EXPECT_EQ(o.got, truth.got);
            break;
        }
        if (HasFailure())
            break;
    }
    alarm(0);
    EXPECT_GT(nth, 1u) << "the walk allocated nothing, so nothing was tried";
    EXPECT_LT(nth, 100000u) << "the walk never stopped allocating";
}

INSTANTIATE_TEST_SUITE_P(Walks, WalkOutOfMemory,
                         ::testing::Values(FaultCase{"TopLevelOnce", Walk::TopLevel, false},
                                           FaultCase{"TopLevelFromThenOn", Walk::TopLevel, true},
                                           FaultCase{"SubfoldersOnce", Walk::Subfolders, false},
                                           FaultCase{"SubfoldersFromThenOn", Walk::Subfolders,
                                                     true},
                                           FaultCase{"RecursiveOnce", Walk::Recursive, false},
                                           FaultCase{"RecursiveFromThenOn", Walk::Recursive, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last error tells an enumeration that ran out of memory from one that found nothing and
// one that came to its end.
TEST(FindOutOfMemory, TheLastErrorSaysWhyAnEnumerationFailed) {
    TempTree t;
    t.File("f", 1);
    WIN32_FIND_DATAA data;
    FindReleaseKeptDescriptor();
    const std::string search = t / "*.*";
    FailAllocations(1, true);
    HANDLE failed = FindFirstFileA(search.c_str(), &data);
    StopFailingAllocations();
    DWORD nOutOfMemory = GetLastError();
    EXPECT_EQ(failed, INVALID_HANDLE_VALUE);
    EXPECT_EQ(nOutOfMemory, ERROR_NOT_ENOUGH_MEMORY);

    EXPECT_EQ(FindFirstFileA((t / "missing/*.*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(FindFirstFileA((t / "nothing-like-it").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    HANDLE find = FindFirstFileA(search.c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    while (FindNextFileA(find, &data)) {
    }
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
}

} // namespace
