#pragma once

// The scan as the tests drive it: the tallies put back as a fresh process has them, and the
// two stages run as the summary window runs them, with what they counted.

#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "fixture.h"
#include "scan/tallies.h"
#include "scan/walker.h"

// Puts the tallies and the queue of subfolders back to how a fresh process has them.
inline void ResetTallies() {
    g_nFiles = g_nBytes = g_nSubfolders = g_nTotalFiles = g_nTotalK = 0;
    g_subfolderList.RemoveAll();
    g_posNextSubfolder = nullptr;
}

// A base for tests of the scan: fresh tallies before each test, and nothing of them kept
// after.
class ScanTest : public ::testing::Test {
protected:
    void SetUp() override { ResetTallies(); }
    void TearDown() override { ResetTallies(); }
};

// What a scan counted: files, bytes and immediate subfolders.
struct Totals {
    LONGLONG files = 0;
    LONGLONG bytes = 0;
    LONGLONG subfolders = 0;
    bool operator==(const Totals&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Totals& t) {
    return os << "{files " << t.files << ", bytes " << t.bytes << ", subfolders " << t.subfolders
              << "}";
}

// The first stage from fresh tallies: the folder's own files counted, its subfolders queued.
// The queue is left for the second stage.
inline Totals ScanTopLevel(const std::string& folder) {
    ResetTallies();
    WalkFolder(folder.c_str(), "*.*", CountFile, QueueSubfolder, WALK_SUBFOLDERS);
    return {g_nFiles, g_nBytes, g_nSubfolders};
}

// One recursive walk of the whole tree from fresh tallies, counting every file.
inline Totals CountRecursively(const std::string& folder) {
    ResetTallies();
    WalkFolder(folder.c_str(), "*.*", CountFile, nullptr, WALK_RECURSIVE);
    return {g_nFiles, g_nBytes, g_nSubfolders};
}

// The folder's own level, then each queued subfolder's tree, as the window's scan runs them;
// the queue is emptied after.
inline Totals ScanAsTheWindowDoes(const std::string& folder) {
    Totals t = ScanTopLevel(folder);
    g_nFiles = g_nBytes = 0;
    for (POSITION pos = g_subfolderList.GetHeadPosition(); pos;)
        WalkFolder(g_subfolderList.GetNext(pos), "*.*", CountFile, nullptr, WALK_RECURSIVE);
    t.files += g_nFiles;
    t.bytes = AddSaturated(t.bytes, g_nBytes);
    g_subfolderList.RemoveAll();
    return t;
}
