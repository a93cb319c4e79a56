// The find service's read-ahead: walks with workers give exactly what walks without them give,
// survive a tree that changes under them and a low descriptor limit, and leave no thread or
// descriptor behind.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "fixture.h"
#include "platform/files/find.h"
#include "scan/tallies.h"
#include "scan/walker.h"
#include "scan_harness.h"
#include "ui_harness.h"

namespace {

// Every visitor call of the window's two stages and of one recursive walk, in order, with the
// record the visitor was given.
std::vector<std::string> g_calls;

void RecordFile(const WIN32_FIND_DATAA* pFind, LPCSTR pszPath) {
    g_calls.push_back("F " + std::string(pszPath) + " " + std::to_string(pFind->nFileSizeLow) +
                      " " + std::to_string(pFind->nFileSizeHigh) + " " +
                      std::to_string(pFind->dwFileAttributes));
}

void RecordSubfolder(const WIN32_FIND_DATAA*, LPCSTR pszPath, int nPhase) {
    g_calls.push_back("S" + std::to_string(nPhase) + " " + pszPath);
    QueueSubfolder(nullptr, pszPath, nPhase);
}

// How the program is started: with the read-ahead begun under the folder at its start, the
// walk following at once or once the workers have had time to read all of it; or with the
// read-ahead begun already by the caller, which setting the workers would stop.
enum class Start { Plain, Early, EarlyThenPause, Begun };

std::vector<std::string> Calls(const std::string& folder, int workers, Start start = Start::Plain) {
    if (start != Start::Begun)
        SetFindReadAheadWorkers(workers);
    if (start == Start::Early || start == Start::EarlyThenPause)
        FindReadAheadAtStart(folder);
    if (start == Start::EarlyThenPause)
        usleep(100000);
    g_calls.clear();
    g_subfolderList.RemoveAll();
    WalkFolder(folder.c_str(), "*.*", RecordFile, RecordSubfolder, WALK_SUBFOLDERS);
    for (POSITION pos = g_subfolderList.GetHeadPosition(); pos;)
        WalkFolder(g_subfolderList.GetNext(pos), "*.*", RecordFile, nullptr, WALK_RECURSIVE);
    g_subfolderList.RemoveAll();
    g_calls.push_back("--");
    WalkFolder(folder.c_str(), "*.*", RecordFile, RecordSubfolder, WALK_RECURSIVE);
    g_subfolderList.RemoveAll();
    FindReleaseKeptDescriptor();
    return g_calls;
}

struct TreeCase {
    const char* name;
    std::function<void(TempTree&)> make;
};

// Many folders, one per name, at several depths.
void Bushy(TempTree& t) {
    for (int a = 0; a < 12; ++a) {
        for (int b = 0; b < 12; ++b) {
            std::string folder = "a" + std::to_string(a) + "/b" + std::to_string(b);
            for (int f = 0; f < 5; ++f)
                t.File(folder + "/f" + std::to_string(f), a * 100 + b * 10 + f);
            t.Dir(folder + "/c/d/e");
            t.File(folder + "/c/d/e/leaf", 7);
        }
    }
    t.Link("a0", "a1/link-to-a0");
    t.File(".dot/hidden", 1000);
    t.File("a2/back\\slash/x", 3);
}

// A folder with files whose names are long enough for so many to fill a listing past the size
// wanted, and subfolders among them.
void WideFolder(TempTree& t, const std::string& folder, int files) {
    t.Dir(folder);
    int dir = open((t / folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string pad(150, 'n');
    for (int i = 0; i < files; ++i)
        TempTree::FileAt(dir, (pad + std::to_string(i)).c_str(), i);
    for (int i = 0; i < 20; ++i)
        mkdirat(dir, ("sub" + std::to_string(i)).c_str(), 0755);
    close(dir);
    t.File(folder + "/sub3/inner", 5);
}

// Two levels down, where workers read it, past the first MiB a listing holds: a worker reads it
// on, whole.
void Wide(TempTree& t) {
    WideFolder(t, "up/wide", 9000);
    t.File("up/before/f", 2);
    t.File("up/next/f", 3);
}

// Past what a worker reads of one folder: its listing is handed on cut short, and the walker
// reads the rest from where the worker stopped. Two levels down the walker reattaches to the
// folder; as a folder of the top, walked in a step of its own after the workers have read it
// while the steps before ran, it continues on the descriptor it opened.
void Wider(TempTree& t) {
    for (int i = 0; i < 6; ++i)
        t.File("earlier" + std::to_string(i) + "/inner/f", i);
    WideFolder(t, "up/wide", 30000);
    t.File("up/before/f", 2);
    // Made last, so listed first where the system lists the newest first, and walked last.
    WideFolder(t, "step", 30000);
}

// Folders a little past the room each thread keeps to gather a listing in, and far below the
// cap: gathered there, then read on in the listing's own room. One is a folder of the top, which
// the walker lists itself; the rest are read by workers.
void Middling(TempTree& t) {
    WideFolder(t, "mid", 250);
    WideFolder(t, "up/mid", 250);
    WideFolder(t, "up/mid/sub3/again", 400);
}

void Deep(TempTree& t) {
    int fd = t.Chain("", "dd", 600);
    TempTree::FileAt(fd, "bottom", 9);
    close(fd);
    t.File("dd/top", 1);
}

class SameCalls : public ::testing::TestWithParam<TreeCase> {};

TEST_P(SameCalls, WithAndWithoutWorkers) {
    TempTree t;
    GetParam().make(t);
    std::vector<std::string> inline_ = Calls(t.str(), 0);
    ASSERT_GT(inline_.size(), 2u);
    for (int workers : {1, 4, 8})
        EXPECT_EQ(Calls(t.str(), workers), inline_) << workers << " workers";
    // Large folders examined by several workers, as when they wait for the disk.
    SetFindReadAheadExamineTogether(true);
    EXPECT_EQ(Calls(t.str(), 4), inline_) << "examined together";
    EXPECT_EQ(Calls(t.str(), 8, Start::EarlyThenPause), inline_) << "examined together early";
    SetFindReadAheadExamineTogether(false);
    EXPECT_EQ(Calls(t.str(), 4, Start::Early), inline_) << "begun at the start";
    EXPECT_EQ(Calls(t.str(), 4, Start::EarlyThenPause), inline_) << "read at the start";
    EXPECT_EQ(DescriptorsInto(t.root()), 0);
    FindStopReadAhead();
}

INSTANTIATE_TEST_SUITE_P(Trees, SameCalls,
                         ::testing::Values(TreeCase{"Bushy", Bushy}, TreeCase{"Wide", Wide},
                                           TreeCase{"Wider", Wider}, TreeCase{"Middling", Middling},
                                           TreeCase{"Deep", Deep}),
                         [](const auto& info) { return std::string(info.param.name); });

// A top folder changed after the read-ahead begun at the start has listed it is walked as it is
// now: the new file and the new folder's tree are counted, the removed folder's is not.
TEST(ReadAheadAtStart, ATopFolderChangedSinceItWasReadIsWalkedAsItIsNow) {
    TempTree t;
    Bushy(t);
    t.File("old/f", 100);
    // The folder's times tick coarsely, so a folder changed within the current tick is not read
    // ahead, and a change within the tick of its listing would not show: the pauses keep the
    // changes apart from the listing.
    usleep(20000);
    SetFindReadAheadWorkers(4);
    FindReadAheadAtStart(t.str());
    usleep(100000);
    std::filesystem::remove_all(t / "old");
    usleep(20000);
    t.File("new file", 1000);
    t.File("new/deep/f", 10000);
    std::vector<std::string> got = Calls(t.str(), 4, Start::Begun);
    EXPECT_EQ(got, Calls(t.str(), 0));
    EXPECT_NE(std::find(got.begin(), got.end(), "F " + t.str() + "\\new\\deep\\f 10000 0 128"),
              got.end());
    FindStopReadAhead();
    EXPECT_EQ(DescriptorsInto(t.root()), 0);
}

// A read-ahead begun at the start under another folder than the one walked first is ended
// unused, and one the program never walks stops with the rest, leaving nothing open.
TEST(ReadAheadAtStart, AReadAheadNotWalkedIsEndedAndLeavesNothingOpen) {
    TempTree walked;
    Bushy(walked);
    TempTree other;
    Bushy(other);
    std::vector<std::string> want = Calls(walked.str(), 0);
    SetFindReadAheadWorkers(4);
    FindReadAheadAtStart(other.str());
    EXPECT_EQ(Calls(walked.str(), 4), want);
    EXPECT_EQ(DescriptorsInto(other.root()), 0);
    FindReadAheadAtStart(other.str());
    EXPECT_GT(FindReadAheadThreadCount(), 0);
    FindStopReadAhead();
    EXPECT_EQ(FindReadAheadThreadCount(), 0);
    EXPECT_EQ(DescriptorsInto(other.root()), 0);
    EXPECT_EQ(DescriptorsInto(walked.root()), 0);
}

// Another process creates, renames and deletes files and folders, and swaps folders for links
// to a folder outside the tree, while the scans run: no crash, no hang, no link followed, and
// the figures within what the tree held.
TEST(ReadAheadChurn, ATreeChangingUnderTheScanIsCountedWithinItsBounds) {
    TempTree t;
    TempTree outside;
    outside.File("huge", 1LL << 40);
    constexpr int kStill = 40;
    for (int i = 0; i < kStill; ++i)
        t.File("still/s" + std::to_string(i % 8) + "/f" + std::to_string(i), 1);
    constexpr int kSlots = 30;
    for (int i = 0; i < kSlots; ++i)
        t.File("churn/d" + std::to_string(i) + "/f", 1);
    // The paths are made before the fork, so that the child only makes system calls.
    std::vector<std::string> places, moved, files, renamed;
    for (int i = 0; i < kSlots; ++i) {
        places.push_back(t / ("churn/d" + std::to_string(i)));
        moved.push_back(places.back() + "-moved");
        files.push_back(places.back() + "/f");
        renamed.push_back(places.back() + "/g");
    }
    std::string target = outside.str();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Each slot holds its folder, under one of two names, or a link leading out.
        for (unsigned n = 0;; ++n) {
            unsigned i = n % kSlots;
            if (rename(places[i].c_str(), moved[i].c_str()) == 0) {
                if (symlink(target.c_str(), places[i].c_str()) == 0)
                    unlink(places[i].c_str());
                rename(moved[i].c_str(), places[i].c_str());
            }
            if (n % 3 == 0 && rename(files[i].c_str(), renamed[i].c_str()) == 0)
                rename(renamed[i].c_str(), files[i].c_str());
        }
    }
    SetFindReadAheadWorkers(4);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int scans = 0;
    while (std::chrono::steady_clock::now() < until) {
        Totals got = ScanAsTheWindowDoes(t.str());
        ++scans;
        EXPECT_GE(got.files, kStill);
        // A slot's folder or link, and the file in it, are each met at most once by each of
        // their two names; the huge file outside is never reached.
        auto linkSize = static_cast<LONGLONG>(target.size());
        EXPECT_LE(got.files, kStill + 4 * kSlots);
        EXPECT_LE(got.bytes, kStill + 2 * kSlots * (1 + linkSize));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    FindStopReadAhead();
    EXPECT_GT(scans, 0);
    EXPECT_EQ(FindReadAheadThreadCount(), 0);
    EXPECT_EQ(DescriptorsInto(t.root()), 0);
}

// The workers make way when descriptors run short: the walk itself never fails for want of
// one they hold.
TEST(ReadAheadLimits, ADeepTreeIsCountedExactlyUnderALowDescriptorLimit) {
    TempTree t;
    int fd = t.Chain("", "d", 300);
    TempTree::FileAt(fd, "bottom", 4096);
    close(fd);
    for (int i = 0; i < 30; ++i)
        t.File("d/wide" + std::to_string(i) + "/f", 1);
    t.File("d/d/top", 10);
    SetFindReadAheadWorkers(4);
    Totals want = ScanAsTheWindowDoes(t.str());
    ASSERT_EQ(want.files, 32);
    {
        SoftDescriptorLimit limit(std::max<rlim_t>(16, LimitLeavingSpare(4)));
        for (int round = 0; round < 3; ++round) {
            Totals got = ScanAsTheWindowDoes(t.str());
            EXPECT_EQ(got.files, want.files);
            EXPECT_EQ(got.bytes, want.bytes);
        }
    }
    FindReleaseKeptDescriptor();
    EXPECT_EQ(DescriptorsInto(t.root()), 0);
    EXPECT_EQ(OpenEnumerationCount(), 0);
    FindStopReadAhead();
}

// Once the kept descriptor is given up, neither the walker nor the workers hold one into the
// folder, and stopping the read-ahead joins every worker.
TEST(ReadAheadLifetime, NothingIsLeftOpenOrRunningAfterTheScan) {
    TempTree t;
    Bushy(t);
    SetFindReadAheadWorkers(4);
    ScanAsTheWindowDoes(t.str());
    EXPECT_GT(FindReadAheadThreadCount(), 0);
    FindReleaseKeptDescriptor();
    EXPECT_EQ(DescriptorsInto(t.root()), 0);
    FindStopReadAhead();
    EXPECT_EQ(FindReadAheadThreadCount(), 0);
    // The next walk starts the workers again.
    ScanAsTheWindowDoes(t.str());
    EXPECT_GT(FindReadAheadThreadCount(), 0);
    FindStopReadAhead();
    EXPECT_EQ(DescriptorsInto(t.root()), 0);
}

// A folder the workers have listed, swapped for a link before its walk, is not followed.
TEST(ReadAheadLinks, AFolderSwappedForALinkAfterItsListingIsNotFollowed) {
    TempTree t;
    t.File("elsewhere/big", 1 << 20);
    t.File("victim/small", 10);
    t.File("victim/inner/deeper", 20);
    SetFindReadAheadWorkers(4);
    g_subfolderList.RemoveAll();
    WalkFolder(t.str().c_str(), "*.*", CountFile, QueueSubfolder, WALK_SUBFOLDERS);
    // Time for the workers to list both folders; the walk is the same if they have not.
    usleep(50000);
    std::filesystem::rename(t / "victim", t / "moved");
    t.Link(t / "elsewhere", "victim");
    g_nFiles = g_nBytes = 0;
    WalkFolder((t.str() + "\\victim").c_str(), "*.*", CountFile, nullptr, WALK_RECURSIVE);
    g_subfolderList.RemoveAll();
    EXPECT_EQ(g_nFiles, 0);
    EXPECT_EQ(g_nBytes, 0);
    FindStopReadAhead();
    EXPECT_EQ(DescriptorsInto(t.root()), 0);
}

std::function<void(const std::string&)> g_onEnter;

void OnEnter(const WIN32_FIND_DATAA*, LPCSTR pszPath, int nPhase) {
    if (nPhase == 0 && g_onEnter)
        g_onEnter(pszPath);
}

// Files deleted, a folder renamed and then swapped for a link, each just before the walk
// reaches it; with a pause first, the workers have listed all of it before the changes, and the
// walk takes listings older than the tree. Either way what is counted is what the tree held
// before or after, nothing twice, and the link is never followed.
TEST(ReadAheadChanges, ListingsReadBeforeAChangeCountWhatTheTreeHeld) {
    for (bool pause : {false, true}) {
        TempTree t;
        for (int i = 0; i < 50; ++i)
            t.File("top/a/f" + std::to_string(i), 1);
        t.File("top/b/inner/x", 5);
        t.File("top/elsewhere/y", 1000);
        g_onEnter = [&](const std::string& p) {
            if (p.ends_with("\\a")) {
                if (pause)
                    usleep(50000);
                for (int i = 0; i < 50; i += 2)
                    std::filesystem::remove(t / ("top/a/f" + std::to_string(i)));
            }
            if (p.ends_with("\\b"))
                std::filesystem::rename(t / "top/b/inner", t / "top/b/renamed");
            if (p.ends_with("\\renamed") || p.ends_with("\\inner")) {
                std::filesystem::rename(t / "top/b/renamed", t / "top/b/gone");
                t.Link(t / "top/elsewhere", "top/b/renamed");
            }
        };
        SetFindReadAheadWorkers(4);
        g_nFiles = g_nBytes = 0;
        WalkFolder(t.str().c_str(), "*.*", CountFile, OnEnter, WALK_RECURSIVE);
        g_onEnter = nullptr;
        // a's files count 1 byte each and were 50 before and 25 after; x counts at most once,
        // as inner or as renamed; y exactly once, as the link to its folder is not followed.
        LONGLONG x = (g_nBytes - g_nFiles - 999) / 4;
        EXPECT_TRUE(x == 0 || x == 1) << g_nFiles << " files, " << g_nBytes << " bytes";
        EXPECT_GE(g_nFiles - x - 1, 25) << pause;
        EXPECT_LE(g_nFiles - x - 1, 50) << pause;
        EXPECT_EQ(g_nBytes - 5 * x - (g_nFiles - x - 1), 1000) << pause;
        FindStopReadAhead();
        EXPECT_EQ(DescriptorsInto(t.root()), 0);
    }
}

using ReadAheadDialog = SummaryTest;

// Esc a few steps into the scan of a large tree ends the dialog's run at once, with every
// worker joined and no descriptor into the folder left.
TEST_F(ReadAheadDialog, EscMidScanEndsPromptlyWithEveryWorkerJoined) {
    TempTree t;
    for (int a = 0; a < 200; ++a) {
        for (int b = 0; b < 20; ++b)
            t.File("a" + std::to_string(a) + "/b" + std::to_string(b) + "/f", 1);
    }
    SetFindReadAheadWorkers(4);
    int nTurns = 0;
    int nThreadsDuring = 0;
    auto start = std::chrono::steady_clock::now();
    LRESULT nResult = Run(t.str(), [&](HWND, int nTurn) {
        nTurns = nTurn + 1;
        nThreadsDuring = std::max(nThreadsDuring, FindReadAheadThreadCount());
        return nTurn == 5;
    });
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_LT(nTurns, 20);
    EXPECT_GT(nThreadsDuring, 0);
    EXPECT_EQ(FindReadAheadThreadCount(), 0);
    EXPECT_EQ(DescriptorsInto(t.root()), 0);
    EXPECT_LT(elapsed, std::chrono::seconds(30)); // a hang, not a timing
}

} // namespace
