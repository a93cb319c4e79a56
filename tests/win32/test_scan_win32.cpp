// The folder walker and the tallies on Windows, over the system's find service: the join rule
// with '\', '/' and drive letters, what counts, 64-bit sizes, paths past MAX_PATH and reparse
// points. Each case walks a real temporary tree.

#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/files/find.h"
#include "platform/text/codepage.h"
#include "platform/text/makepath.h"
#include "scan/tallies.h"
#include "scan/walker.h"
#include "win_tree.h"

namespace {

std::vector<std::string> g_paths;

void RecordPath(const WIN32_FIND_DATAA*, LPCSTR pszPath) {
    g_paths.push_back(pszPath);
}

void RecordSubfolder(const WIN32_FIND_DATAA*, LPCSTR pszPath, int) {
    g_paths.push_back(pszPath);
}

struct Figures {
    LONGLONG nTopFiles, nTopBytes, nSubfolders, nSubFiles, nSubBytes;
    bool operator==(const Figures&) const = default;
};

void PrintTo(const Figures& f, std::ostream* os) {
    *os << "{top " << f.nTopFiles << " files " << f.nTopBytes << " bytes, " << f.nSubfolders
        << " subfolders, below " << f.nSubFiles << " files " << f.nSubBytes << " bytes}";
}

// The staged scan's walks: the folder's own level with its subfolders queued, then each queued
// subfolder's whole tree.
Figures Scan(const std::string& folder) {
    g_nFiles = g_nBytes = g_nSubfolders = 0;
    g_subfolderList.RemoveAll();
    WalkFolder(folder.c_str(), "*.*", CountFile, QueueSubfolder, WALK_SUBFOLDERS);
    Figures figures{g_nFiles, g_nBytes, g_nSubfolders, 0, 0};
    g_nFiles = g_nBytes = 0;
    for (POSITION pos = g_subfolderList.GetHeadPosition(); pos != nullptr;) {
        const CString& strSubfolder = g_subfolderList.GetNext(pos);
        WalkFolder(strSubfolder, "*.*", CountFile, nullptr, WALK_RECURSIVE);
    }
    figures.nSubFiles = g_nFiles;
    figures.nSubBytes = g_nBytes;
    g_subfolderList.RemoveAll();
    return figures;
}

class WindowsScan : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(OpenEnumerationCount(), 0) << "an enumeration left open"; }
    WinTree t;
};

struct JoinCase {
    const char* dir;
    UINT codePage;
    bool needsSeparator;
};

class JoinRule : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinRule, PutsOneBackslashUnlessTheFolderEndsInASeparator) {
    UINT previous = SelectCodePage(GetParam().codePage);
    EXPECT_EQ(NeedsSeparator(GetParam().dir), GetParam().needsSeparator);
    SelectCodePage(previous);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, JoinRule,
    ::testing::Values(JoinCase{"", 1252, false}, JoinCase{"C:", 1252, true},
                      JoinCase{"C:\\", 1252, false}, JoinCase{"C:/", 1252, false},
                      JoinCase{"dir\\sub", 1252, true}, JoinCase{"dir/", 1252, false},
                      JoinCase{"\\\\server\\share", 1252, true},
                      // The second byte of a double-byte character is no separator.
                      JoinCase{"\x95\x5c", 932, true}, JoinCase{"\x95\x5c\\", 932, false},
                      JoinCase{"\x95\x5c", 1252, false}));

TEST_F(WindowsScan, JoinsEveryEntryOntoTheFolderAsGiven) {
    t.File("f", 1);
    std::string forward = t.Path();
    for (char& c : forward)
        c = c == '\\' ? '/' : c;
    struct {
        std::string folder, expected;
    } cases[] = {{t.Path(), t.Path() + "\\f"},
                 {t.Path() + "\\", t.Path() + "\\f"},
                 {t.Path() + "/", t.Path() + "/f"},
                 {forward, forward + "\\f"}};
    for (const auto& c : cases) {
        g_paths.clear();
        WalkFolder(c.folder.c_str(), "*.*", RecordPath, nullptr, WALK_FILES);
        EXPECT_EQ(g_paths,
                  (std::vector<std::string>{
                      c.folder + (NeedsSeparator(c.folder) ? "\\" : "") + ".",
                      c.folder + (NeedsSeparator(c.folder) ? "\\" : "") + "..", c.expected}))
            << c.folder;
    }
}

TEST_F(WindowsScan, ADriveAloneIsJoinedToItsRoot) {
    std::string drive = t.Path().substr(0, 2);
    ASSERT_EQ(drive[1], ':');
    g_paths.clear();
    WalkFolder(drive.c_str(), "*.*", RecordPath, RecordSubfolder, WALK_SUBFOLDERS);
    ASSERT_FALSE(g_paths.empty());
    for (const std::string& path : g_paths)
        EXPECT_EQ(path.substr(0, 3), drive + "\\") << path;
}

struct TreeCase {
    const char* name;
    std::vector<std::pair<std::string, long long>> files;
    std::vector<std::string> folders;
    Figures expected;
};

class Trees : public ::testing::TestWithParam<TreeCase> {
protected:
    void TearDown() override { EXPECT_EQ(OpenEnumerationCount(), 0); }
};

TEST_P(Trees, CountsWhatTheWindowShows) {
    WinTree t;
    for (const auto& folder : GetParam().folders)
        t.Folder(folder);
    for (const auto& [path, size] : GetParam().files)
        t.File(path, size);
    EXPECT_EQ(Scan(t.Path()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, Trees,
    ::testing::Values(
        TreeCase{"typical",
                 {{"one", 1000}, {"two", 3000}, {"A\\a1", 2000}, {"A\\a2", 3000}, {"B\\b1", 2048}},
                 {},
                 {2, 4000, 2, 3, 7048}},
        TreeCase{"empty", {}, {}, {0, 0, 0, 0, 0}},
        TreeCase{"empty subfolders", {}, {"A", "B\\C"}, {0, 0, 2, 0, 0}},
        // Names beginning with '.' count nothing, and such a folder is no subfolder.
        TreeCase{"dot names",
                 {{".hidden", 500}, {".cache\\x", 100}, {"A\\.dot", 10}, {"A\\seen", 20}},
                 {},
                 {0, 0, 1, 1, 20}},
        TreeCase{"nested", {{"A\\B\\C\\D\\f", 4096}, {"A\\B\\g", 1}}, {}, {0, 0, 1, 2, 4097}},
        // Sizes past 4 GiB keep their high word: 5 GiB and one byte.
        TreeCase{"64-bit size",
                 {{"big", 5368709121LL}, {"A\\big", 4294967296LL}},
                 {},
                 {1, 5368709121LL, 1, 1, 4294967296LL}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Folders whose paths pass MAX_PATH: the ANSI service refuses them, the walk does not.
TEST_F(WindowsScan, WalksPathsPastMaxPath) {
    std::string chain;
    for (int i = 0; i < 12; ++i)
        chain += (chain.empty() ? "" : "\\") + std::string(60, static_cast<char>('a' + i));
    t.File("top\\" + chain + "\\deep", 777);
    std::string deepFolder = t.Path() + "\\top\\" + chain;
    ASSERT_GT(deepFolder.size(), 700u);

    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((deepFolder + "\\*.*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    EXPECT_EQ(Scan(t.Path()), (Figures{0, 0, 1, 1, 777}));
}

// A deep walk: 400 one-letter levels, each an open enumeration. (The deepest the path limit
// allows, about 2,000 levels, takes minutes under Wine; the Linux suites walk that one.)
TEST_F(WindowsScan, WalksADeepTree) {
    std::string chain = "d";
    for (int i = 1; i < 400; ++i)
        chain += "\\d";
    t.File(chain + "\\f", 5);
    EXPECT_EQ(Scan(t.Path()), (Figures{0, 0, 1, 1, 5}));
}

// A folder that is a reparse point is a file entry of its own, never entered: a link back up
// the tree counts once, not once per trip round the loop. The junction is made with the
// system's call where the file system takes it; elsewhere (Wine) the harness gives a tree
// whose links Wine reports as reparse points.
TEST_F(WindowsScan, NeverDescendsAReparsePoint) {
    std::string top = t.Path();
    t.File("real\\f", 100);
    if (!t.Junction("real\\up", "") || !t.Junction("link", "real")) {
        const char* prepared = std::getenv("COBBLEBY_WIN_LINK_TREE");
        if (prepared == nullptr || *prepared == '\0')
            GTEST_SKIP() << "no junction can be made here, and no tree with links was given";
        top = prepared;
    }
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((top + "\\link").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    FindClose(find);

    Figures figures = Scan(top);
    EXPECT_EQ(figures.nTopFiles, 1) << "the link is a file entry";
    EXPECT_EQ(figures.nSubfolders, 1) << "only the real folder is walked";
    EXPECT_EQ(figures.nSubFiles, 2) << "f, and the link back up as one file entry";
}

} // namespace
