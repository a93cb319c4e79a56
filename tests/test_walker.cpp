// The folder walker on real folder trees.

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/files/find.h"
#include "scan_harness.h"

namespace {

// What the visitors saw, in order: "F name" for a file entry, "S0 name"/"S1 name" for the
// subfolder phases, each with the path relative to the walked folder.
std::vector<std::string> g_events;
// Walk stores the folder here exactly as it was given, with any trailing separator, and Relative
// cuts it off the front of each path. A plain folder therefore yields events such as "F \a.txt",
// while one that already ends in a separator yields "F a.txt".
std::string g_base;
// Full paths of subfolders that RecordSubfolder deletes from the disk when it sees them in phase
// 0. The list is global, so a test that fills it has to empty it again before another walk.
std::vector<std::string> g_removeAtPhase0;

// A path that does not start with g_base comes back whole, so a wrongly joined path shows up in
// the events instead of being hidden. An empty base matches everything and cuts nothing.
std::string Relative(LPCSTR pszPath) {
    std::string path = pszPath;
    return path.compare(0, g_base.size(), g_base) == 0 ? path.substr(g_base.size()) : path;
}

void RecordFile(const WIN32_FIND_DATAA* pFind, LPCSTR pszPath) {
    // The path must end in the very name the entry carries, whichever separator comes before it.
    EXPECT_EQ(std::string(pszPath).substr(std::string(pszPath).size() -
                                          std::string(pFind->cFileName).size()),
              pFind->cFileName);
    g_events.push_back("F " + Relative(pszPath));
}

void RecordSubfolder(const WIN32_FIND_DATAA* pFind, LPCSTR pszPath, int nPhase) {
    EXPECT_NE(pFind->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    g_events.push_back("S" + std::to_string(nPhase) + " " + Relative(pszPath));
    // The comparison is of whole strings, so an entry matches only when it is spelled as the
    // walker joins paths. Phase 0 comes before the inner walk, which then meets a folder that has
    // gone.
    if (nPhase == 0 && std::count(g_removeAtPhase0.begin(), g_removeAtPhase0.end(), pszPath)) {
        std::string path = pszPath;
        // The walker joins with backslashes, which the file system takes as ordinary name
        // characters, so they become slashes before the removal.
        std::replace(path.begin(), path.end(), '\\', '/');
        TempTree::RemoveTreeAt(AT_FDCWD, path.c_str());
    }
}

// The visitors are plain functions without a context argument, so they report through globals that
// are set afresh here. The result is a copy, and a later walk does not disturb it.
std::vector<std::string> Walk(const std::string& folder, FileVisitor pfnFile,
                              SubfolderVisitor pfnSub, WalkMode mode) {
    g_events.clear();
    g_base = folder;
    WalkFolder(folder.c_str(), "*.*", pfnFile, pfnSub, mode);
    return g_events;
}

bool Has(const std::vector<std::string>& events, const std::string& e) {
    return std::find(events.begin(), events.end(), e) != events.end();
}

// An event that is missing gets the index events.size(), beyond any real one. EXPECT_LT thus fails
// when its left event is missing, but not when only the right one is, so presence needs a check of
// its own.
std::ptrdiff_t IndexOf(const std::vector<std::string>& events, const std::string& e) {
    return std::find(events.begin(), events.end(), e) - events.begin();
}

class WalkerTest : public ::testing::Test {
protected:
    // The tree has a dot file, a dot folder with content below it, an empty file, a folder nested
    // two deep and an empty folder. The event counts and names in the tests below depend on it.
    void SetUp() override {
        t.File("a.txt", 1);
        t.File(".profile", 2);
        t.File("empty", 0);
        t.Dir(".cache/inner");
        t.File(".cache/inner/hidden-below", 5);
        t.File("A/x", 3);
        t.File("A/B/y", 4);
        t.Dir("C");
    }
    TempTree t;
};

TEST_F(WalkerTest, RecursiveWalkVisitsInOrderAndClassifiesByNameAndAttribute) {
    auto ev = Walk(t.str(), RecordFile, RecordSubfolder, WALK_RECURSIVE);
    // Dot entries and dot folders are file entries, never descended into.
    for (const char* e : {"F \\.", "F \\..", "F \\.cache", "F \\.profile", "F \\a.txt", "F \\empty",
                          "F \\A\\x", "F \\A\\B\\y", "F \\A\\.", "F \\A\\B\\.."})
        EXPECT_TRUE(Has(ev, e)) << e;
    EXPECT_FALSE(Has(ev, "F \\.cache\\inner\\hidden-below"));
    EXPECT_FALSE(Has(ev, "S0 \\.cache"));
    // Phase 0, then the inner walk, then phase 1.
    EXPECT_LT(IndexOf(ev, "S0 \\A"), IndexOf(ev, "F \\A\\x"));
    // The nesting is checked from the inside out: B's file comes before B's phase 1, which comes
    // before A's phase 1.
    EXPECT_LT(IndexOf(ev, "S0 \\A\\B"), IndexOf(ev, "F \\A\\B\\y"));
    EXPECT_LT(IndexOf(ev, "F \\A\\B\\y"), IndexOf(ev, "S1 \\A\\B"));
    EXPECT_LT(IndexOf(ev, "S1 \\A\\B"), IndexOf(ev, "S1 \\A"));
    EXPECT_LT(IndexOf(ev, "F \\A\\x"), IndexOf(ev, "S1 \\A"));
    EXPECT_TRUE(Has(ev, "S0 \\C"));
    EXPECT_TRUE(Has(ev, "S1 \\C"));
    // Three subfolders, A, A\B and C, with two phases each make six. An event left out or reported
    // twice changes the sum, which the order checks above might not notice.
    EXPECT_EQ(std::count_if(ev.begin(), ev.end(), [](auto& e) { return e[0] == 'S'; }), 6);
    EXPECT_EQ(OpenEnumerationCount(), 0);
}

TEST_F(WalkerTest, SubfolderModeReportsEachImmediateSubfolderOnceAndNeverDescends) {
    auto ev = Walk(t.str(), RecordFile, RecordSubfolder, WALK_SUBFOLDERS);
    std::vector<std::string> subs;
    for (auto& e : ev) {
        // Both phases start with S, so the comparison below also shows that no phase 1 is reported
        // in this mode.
        if (e[0] == 'S')
            subs.push_back(e);
    }
    // The order in which a folder lists its entries is up to the file system, so the events are
    // sorted before they are compared.
    std::sort(subs.begin(), subs.end());
    EXPECT_EQ(subs, (std::vector<std::string>{"S0 \\A", "S0 \\C"}));
    EXPECT_TRUE(Has(ev, "F \\a.txt"));
    EXPECT_FALSE(Has(ev, "F \\A\\x"));
}

TEST_F(WalkerTest, FilesModeIgnoresSubfolders) {
    // A subfolder visitor is passed on purpose: it is the mode, not a null pointer, that keeps it
    // from being called.
    auto ev = Walk(t.str(), RecordFile, RecordSubfolder, WALK_FILES);
    EXPECT_TRUE(Has(ev, "F \\a.txt"));
    for (auto& e : ev)
        EXPECT_EQ(e[0], 'F') << e;
    EXPECT_FALSE(Has(ev, "F \\A\\x"));
}

TEST_F(WalkerTest, RecursiveWithoutSubfolderVisitorStillReachesEveryDepth) {
    auto ev = Walk(t.str(), RecordFile, nullptr, WALK_RECURSIVE);
    EXPECT_TRUE(Has(ev, "F \\A\\B\\y"));
    EXPECT_TRUE(Has(ev, "F \\A\\x"));
    // Without visitors nothing can be recorded, so the empty list only shows that the walk accepts
    // null for both.
    EXPECT_TRUE(Walk(t.str(), nullptr, nullptr, WALK_RECURSIVE).empty());
}

struct SeparatorCase {
    const char* label;
    const char* separator;
};

class TrailingSeparatorTest : public WalkerTest,
                              public ::testing::WithParamInterface<SeparatorCase> {};

TEST_P(TrailingSeparatorTest, IsNotDoubled) {
    auto ev = Walk(t.str() + GetParam().separator, RecordFile, RecordSubfolder, WALK_RECURSIVE);
    // The separator is part of g_base here, so a second one added by the walker would give "F
    // \a.txt" instead.
    EXPECT_TRUE(Has(ev, "F a.txt"));
    EXPECT_TRUE(Has(ev, "F A\\B\\y"));
}

INSTANTIATE_TEST_SUITE_P(Separators, TrailingSeparatorTest,
                         ::testing::Values(SeparatorCase{"Slash", "/"},
                                           SeparatorCase{"Backslash", "\\"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(WalkerTest, AnEmptyFolderPathWalksTheCurrentDirectory) {
    std::vector<std::string> ev;
    {
        CurrentDirectoryScope cwd(t.str());
        ASSERT_TRUE(cwd.Entered());
        // The events are copied out so that the checks can run after the scope has closed. The
        // paths carry no leading separator, since nothing stands before the first name.
        ev = Walk("", RecordFile, RecordSubfolder, WALK_RECURSIVE);
    }
    EXPECT_TRUE(Has(ev, "F a.txt"));
    EXPECT_TRUE(Has(ev, "S0 A"));
    EXPECT_TRUE(Has(ev, "F A\\B\\y"));
}

TEST_F(WalkerTest, WhatCannotBeEnumeratedYieldsNoVisitorCall) {
    EXPECT_TRUE(Walk(t / "missing", RecordFile, RecordSubfolder, WALK_RECURSIVE).empty());
    // The path exists but names a file, so there are no entries below it to list.
    EXPECT_TRUE(Walk(t / "a.txt", RecordFile, RecordSubfolder, WALK_RECURSIVE).empty());
    EXPECT_EQ(OpenEnumerationCount(), 0);
}

TEST_F(WalkerTest, ASubfolderThatCannotBeEnumeratedStillGetsBothPhases) {
    // Spelled with a backslash, as the walker joins it, or RecordSubfolder would find no match and
    // remove nothing.
    g_removeAtPhase0 = {t.str() + "\\A"};
    auto ev = Walk(t.str(), RecordFile, RecordSubfolder, WALK_RECURSIVE);
    g_removeAtPhase0.clear();
    EXPECT_TRUE(Has(ev, "S0 \\A"));
    EXPECT_TRUE(Has(ev, "S1 \\A"));
    // A listing a worker read before the removal stands for the folder as it was then.
    if (COBBLEBY_READ_AHEAD_WORKERS == 0) {
        EXPECT_FALSE(Has(ev, "F \\A\\x"));
    }
}

void Throw(const WIN32_FIND_DATAA*, LPCSTR) {
    throw std::bad_alloc();
}

TEST_F(WalkerTest, AVisitorsExceptionLeavesNoEnumerationOpen) {
    int before = DescriptorsAfterWalks();
    // The exception comes out of the first file entry while A's enumeration is still open, and has
    // to pass through WalkFolder to the caller unchanged.
    EXPECT_THROW(WalkFolder((t / "A").c_str(), "*.*", Throw, nullptr, WALK_RECURSIVE),
                 std::bad_alloc);
    EXPECT_EQ(OpenEnumerationCount(), 0);
    EXPECT_EQ(DescriptorsAfterWalks(), before);
}

TEST(WalkerLinks, NoLinkIsFollowedAndEachCountsAsAFile) {
    TempTree t;
    // This file is reached once, through its real folder. Following to-folder, root or up would
    // add more files, and the loops would never end.
    t.File("real/f", 100);
    t.Link("real", "to-folder");
    t.Link("loop-b", "loop-a");
    t.Link("loop-a", "loop-b");
    t.Link("self", "self");
    t.Link("gone", "dangling");
    t.Link("/", "root");
    t.Link("..", "up");
    Totals got = CountRecursively(t.str());
    EXPECT_EQ(got.files, 8); // f and seven links
    // A link's size is the length of its target's text: "real" 4, "loop-b" and "loop-a" 6 each,
    // "self" 4, "gone" 4, "/" 1 and ".." 2, which with f's 100 bytes makes 127.
    EXPECT_EQ(got.bytes, 100 + 4 + 6 + 6 + 4 + 4 + 1 + 2);
}

TEST(WalkerLimits, ADeepChainIsCountedExactlyUnderALowDescriptorLimit) {
    TempTree t;
    int fd = t.Chain("", "d", 2000); // paths of about 4,000 bytes
    TempTree::FileAt(fd, "bottom", 4096);
    close(fd);
    t.File("d/top", 10);
    int before = DescriptorsAfterWalks();
    // With 2,000 levels and at most 1,024 descriptors, a walk that kept one open for each level
    // would run out before the bottom and miss its 4,096 bytes.
    SoftDescriptorLimit limit(1024);
    Totals got = CountRecursively(t.str());
    EXPECT_EQ(got.files, 2);
    EXPECT_EQ(got.bytes, 4106);
    EXPECT_EQ(DescriptorsAfterWalks(), before);
    EXPECT_EQ(OpenEnumerationCount(), 0);
}

TEST(WalkerLimits, PathsPastTheSystemLimitAreSkippedWithoutHarm) {
    TempTree t;
    // A level whose files' joined paths come right at the limit: 4,095 bytes is walked, 4,096
    // is not. Below it the chain goes on past what a path can name.
    int depth = static_cast<int>((4095 - t.str().size() - 1 - 100) / 3);
    int fd = t.Chain("", "dd", depth);
    // Each level adds three bytes, "/dd", and the 100 held back above leaves a name of 100 to 102
    // bytes. With a root of 20 bytes, depth is 1,324, the folder's path is 3,992 bytes and the
    // name 102, which with its separator makes 4,095.
    std::size_t nameLen = 4095 - (t.str().size() + 3 * static_cast<std::size_t>(depth)) - 1;
    TempTree::FileAt(fd, std::string(nameLen, 'f').c_str(), 1);
    // One byte longer, so its path is 4,096 bytes. The sizes 1, 2 and 4 differ so that the byte
    // total tells which file was counted.
    TempTree::FileAt(fd, std::string(nameLen + 1, 'g').c_str(), 2);
    close(fd);
    // The chain starts at the root again with the same names, and its 60 further levels add 180
    // bytes, which takes the folder's own path past the limit.
    fd = t.Chain("", "dd", depth + 60);
    TempTree::FileAt(fd, "unreachable", 4);
    close(fd);
    int before = DescriptorsAfterWalks();
    Totals got = CountRecursively(t.str());
    EXPECT_EQ(got.files, 1);
    EXPECT_EQ(got.bytes, 1);
    EXPECT_EQ(DescriptorsAfterWalks(), before);
    EXPECT_EQ(OpenEnumerationCount(), 0);
}

} // namespace
