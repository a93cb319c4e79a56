// The folder walker and the tallies on Windows, over the system's find service: the join rule
// with '\', '/' and drive letters, what counts, 64-bit sizes, paths past MAX_PATH, names that
// Win32 would rewrite, names with no ANSI spelling or one too long for the record, and reparse
// points. Each case of a walk walks a real temporary tree.

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/find.h"
#include "platform/files/win32/ansi_spelling.h"
#include "platform/files/win32/find_record.h"
#include "platform/files/win32/literal_path.h"
#include "platform/text/codepage.h"
#include "platform/text/makepath.h"
#include "scan/tallies.h"
#include "scan/walker.h"
#include "win_tree.h"

namespace {

std::vector<std::string> g_paths;

// n copies of text: the long names.
std::string Times(const std::string& text, int n) {
    std::string times;
    for (int i = 0; i < n; ++i)
        times += text;
    return times;
}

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
                 {1, 5368709121LL, 1, 1, 4294967296LL}},
        // Each of these is itself, once: Win32 would take "data." and "data " for "data",
        // and CON, nul and aux.txt for devices.
        TreeCase{"names Win32 rewrites",
                 {{"data\\1", 1},
                  {"data\\2", 1},
                  {"data\\3", 1},
                  {"data\\4", 1},
                  {"data\\5", 1},
                  {"data.\\b", 10},
                  {"data \\c", 100},
                  {"CON\\d", 1000},
                  {"aux.txt", 7},
                  {"nul", 9},
                  {"trail.", 3},
                  {"trail", 4}},
                 {},
                 {4, 23, 4, 8, 1115}},
        // Names of any script count, whatever the ANSI code page spells: their files by
        // their records, their folders walked.
        TreeCase{
            "names of any script",
            {{"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\\f", 2048},
             {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\\\xE4\xB8\xAD\\i", 7},
             {"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC\\g", 1},
             {"\xD0\x9A\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0\\h", 3},
             {"caf\xC3\xA9 \xE6\x97\xA5\\j", 11},
             {"\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB", 5}},
            {},
            {1, 5, 4, 5, 2070}},
        // Names whose ANSI spelling is too long for the record: their folders are walked as
        // their short twins are, their files counted; a folder beginning with '.' still counts
        // nothing. (70 Hangul or Japanese characters take 282 bytes, 80 Greek ones 322.)
        TreeCase{"long names",
                 {{Times("\xED\x95\x9C", 70) + "\\a", 1000},
                  {Times("\xED\x95\x9C", 70) + "\\" + Times("\xE6\x97\xA5", 70) + "\\b", 2000},
                  {Times("\xED\x95\x9C", 70) + "\\" + Times("\xCE\xAC", 80), 3000},
                  {"twin\\a", 1000},
                  {"twin\\sub\\b", 2000},
                  {"twin\\c", 3000},
                  {"." + Times("\xED\x95\x9C", 70) + "\\x", 50},
                  {Times("\xCE\xAC", 80), 7}},
                 {},
                 {1, 7, 2, 6, 12000}}),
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

// A junction or a link is a file entry of its own, never entered: a link back up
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

// What the walker reads of each record: only name surrogates, and reparse points whose tag
// the system does not give, are kept out of the walk; other reparse points are folders.
TEST(WindowsFindRecord, KeepsOnlyNameSurrogatesOutOfTheWalk) {
    constexpr DWORD kFolder = FILE_ATTRIBUTE_DIRECTORY;
    constexpr DWORD kReparse = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    struct {
        const char* what;
        DWORD attributes, tag;
        bool folder;
    } cases[] = {
        {"a folder", kFolder, 0, true},
        {"a OneDrive folder", kReparse, IO_REPARSE_TAG_CLOUD, true},
        {"a cloud folder of another provider", kReparse, IO_REPARSE_TAG_CLOUD | 0x3000, true},
        {"a deduplicated folder", kReparse, IO_REPARSE_TAG_DEDUP, true},
        {"a compressed-on-disk folder", kReparse, 0x80000017, true},
        {"a junction", kReparse, IO_REPARSE_TAG_MOUNT_POINT, false},
        {"a symbolic link", kReparse, IO_REPARSE_TAG_SYMLINK, false},
        {"a WSL link", kReparse, 0xA000001D, false},
        {"a reparse point with no tag given", kReparse, 0, false},
        {"a file", FILE_ATTRIBUTE_ARCHIVE, 0, false},
    };
    for (const auto& c : cases) {
        WIN32_FIND_DATAW wide{};
        wide.dwFileAttributes = c.attributes;
        wide.dwReserved0 = c.tag;
        wide.nFileSizeHigh = 1;
        wide.nFileSizeLow = 2;
        wcscpy(wide.cFileName, L"name");
        WIN32_FIND_DATAA data;
        FillAnsiRecord(wide, &data);
        EXPECT_EQ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, c.folder) << c.what;
        EXPECT_EQ(data.dwFileAttributes | FILE_ATTRIBUTE_DIRECTORY,
                  c.attributes | FILE_ATTRIBUTE_DIRECTORY)
            << c.what;
        EXPECT_EQ(data.dwReserved0, c.tag) << c.what;
        EXPECT_EQ(data.nFileSizeHigh, 1u);
        EXPECT_EQ(data.nFileSizeLow, 2u);
        EXPECT_STREQ(data.cFileName, "name");
    }
}

// A name whose spelling cannot fit the record: a file keeps what fits, a folder gets a key
// that a search path turns back into its name, the same key for the same name. A name that
// begins with '.' still does, and a folder the walk never enters is cut like a file.
TEST(WindowsFindRecord, ANameTooLongToSpellIsCutForAFileAndKeyedForAFolder) {
    constexpr DWORD kFolder = FILE_ATTRIBUTE_DIRECTORY;
    constexpr DWORD kJunction = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    const std::wstring cjk(70, L'\u65E5'), hangul(70, L'\uD55C'), greek(80, L'\u03AC');
    // No code page spells a lone surrogate: 64 of them are a run of 258 bytes.
    const std::wstring lone(64, static_cast<wchar_t>(0xD800));
    struct {
        const char* what;
        std::wstring name;
        DWORD attributes, tag;
        bool keyed, whole;
    } cases[] = {
        {"a file", std::wstring(200, L'\u4E00'), FILE_ATTRIBUTE_ARCHIVE, 0, false, false},
        {"a folder", cjk, kFolder, 0, true, true},
        {"another folder", hangul, kFolder, 0, true, true},
        {"a folder again", cjk, kFolder, 0, true, true},
        {"a folder spelt in 259 bytes", lone + L"a", kFolder, 0, false, true},
        {"a folder spelt in 260 bytes", lone + L"ab", kFolder, 0, true, true},
        {"a folder beginning with '.'", L"." + greek, kFolder, 0, true, true},
        {"a junction", greek, kJunction, IO_REPARSE_TAG_MOUNT_POINT, false, false},
    };
    std::vector<std::string> keys;
    for (const auto& c : cases) {
        WIN32_FIND_DATAW wide{};
        wide.dwFileAttributes = c.attributes;
        wide.dwReserved0 = c.tag;
        wide.nFileSizeLow = 77;
        wcscpy(wide.cFileName, c.name.c_str());
        WIN32_FIND_DATAA data;
        FillAnsiRecord(wide, &data);
        std::string spelt = data.cFileName;
        EXPECT_LT(spelt.size(), std::size_t{MAX_PATH}) << c.what;
        EXPECT_EQ(data.nFileSizeLow, 77u) << c.what;
        EXPECT_EQ(spelt[0] == '.', c.name[0] == L'.') << c.what;
        EXPECT_EQ(spelt.find("<:") != std::string::npos, c.keyed) << c.what << ": " << spelt;
        std::optional<std::wstring> back = WideFromAnsiSpelling("C:\\x\\" + spelt + "\\*.*");
        ASSERT_TRUE(back.has_value()) << c.what;
        EXPECT_EQ(*back == L"C:\\x\\" + c.name + L"\\*.*", c.whole) << c.what << ": " << spelt;
        if (c.keyed)
            keys.push_back(spelt);
    }
    ASSERT_GE(keys.size(), 4u);
    EXPECT_EQ(keys[0], keys[2]) << "the same name, the same key";
    EXPECT_NE(keys[0], keys[1]);
}

// Every name comes back from its spelling, and the spelling keeps what the walker reads of a
// name: no '\' or '/' that is not a separator, and a first '.' only where the name has one.
TEST(WindowsAnsiSpelling, SpellsEveryNameAndReadsItBack) {
    const std::wstring names[] = {
        L"plain",
        L"caf\u00E9",
        L"\u65E5\u672C\u8A9E",
        L".\u65E5",
        L"a\u03B1b\u0416c",
        L"\U0001F600 smile",
        std::wstring(L"lone ") + static_cast<wchar_t>(0xD800) + L" high",
        std::wstring(1, static_cast<wchar_t>(0xDC00)),
        L"\uF03C\uF02A",
    };
    for (const std::wstring& name : names) {
        std::string spelt = AnsiSpelling(name);
        EXPECT_EQ(spelt.find_first_of("\\/"), std::string::npos) << spelt;
        EXPECT_EQ(spelt[0] == '.', name[0] == L'.') << spelt;
        std::optional<std::wstring> back = WideFromAnsiSpelling(spelt);
        ASSERT_TRUE(back.has_value()) << spelt;
        EXPECT_TRUE(*back == name) << spelt;
        // The same within a path, as the walker joins it.
        back = WideFromAnsiSpelling("C:\\x\\" + spelt + "\\*.*");
        ASSERT_TRUE(back.has_value()) << spelt;
        EXPECT_TRUE(*back == L"C:\\x\\" + name + L"\\*.*") << spelt;
    }
    EXPECT_EQ(AnsiSpelling(L"plain"), "plain");
    EXPECT_EQ(AnsiSpelling(L"\u65E5\u672Cx\u8A9E").find_first_of("<>") == std::string::npos,
              GetACP() == CP_UTF8);
    // A '<' that starts neither a run nor a key is itself.
    for (const char* text : {"a<b", "a<0041", "a<004>", "a<>", "<00zz>", "a<", "<:>", "a<:", "<:1",
                             "<:1x>", "<:-1>"}) {
        std::optional<std::wstring> back = WideFromAnsiSpelling(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(AnsiSpelling(*back), text);
    }
}

// A key the name table never gave (a leading zero, an index past the table or past any size)
// stands for no name: its search fails as a missing folder's does, while the key given finds
// its folder.
TEST_F(WindowsScan, AnUnknownKeyFindsNothing) {
    WIN32_FIND_DATAW wide{};
    wide.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    std::wstring name(70, L'\u65E5');
    wcscpy(wide.cFileName, name.c_str());
    WIN32_FIND_DATAA data;
    FillAnsiRecord(wide, &data);
    std::string given = data.cFileName;
    ASSERT_EQ(given.substr(0, 2), "<:");
    t.File(Times("\xE6\x97\xA5", 70) + "\\f", 1);
    std::string index = given.substr(2, given.size() - 3);
    for (const std::string& key :
         {"<:0" + index + ">", "<:" + index + "0000000>", std::string("<:18446744073709551616>")}) {
        EXPECT_FALSE(WideFromAnsiSpelling("C:\\x\\" + key + "\\*.*").has_value()) << key;
        HANDLE find = FindFirstFileA((t.Path() + "\\" + key + "\\*.*").c_str(), &data);
        EXPECT_EQ(find, INVALID_HANDLE_VALUE) << key;
        if (find != INVALID_HANDLE_VALUE)
            FindClose(find);
    }
    // The key given finds the folder.
    HANDLE find = FindFirstFileA((t.Path() + "\\" + given + "\\f").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "f");
    FindClose(find);
}

// The literal path of a search string: the system's full path, every name kept as it is.
TEST_F(WindowsScan, ALiteralPathKeepsEveryName) {
    std::wstring top = WinTree::Long(t.Path());
    ASSERT_TRUE(SetCurrentDirectoryW(top.substr(4).c_str()));
    std::wstring drive = top.substr(4, 2);
    struct {
        std::wstring search, literal;
    } cases[] = {
        {L"x\\*.*", top + L"\\x\\*.*"},
        {L".\\x.\\..\\y \\*.*", top + L"\\y \\*.*"},
        {L"x/y/CON", top + L"\\x\\y\\CON"},
        {drive + L"x.", top + L"\\x."},
        {drive + L"\\a\\..\\..\\b.\\*.*", L"\\\\?\\" + drive + L"\\b.\\*.*"},
        {drive + L"\\", L"\\\\?\\" + drive + L"\\"},
        {drive + L"\\a\\\\b\\", L"\\\\?\\" + drive + L"\\a\\b\\"},
        {L"\\\\server\\share\\d.\\*.*", L"\\\\?\\UNC\\server\\share\\d.\\*.*"},
        {L"//server/share", L"\\\\?\\UNC\\server\\share\\"},
        {L"\\\\?\\C:\\x.\\..", L"\\\\?\\C:\\x.\\.."},
        {L"\\\\server", L""},
        {L"\\\\server\\\\x", L""},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(LiteralSearchPath(c.search) == c.literal)
            << AnsiSpelling(c.search) << " gives " << AnsiSpelling(LiteralSearchPath(c.search));
    SetCurrentDirectoryA("C:\\");
}

} // namespace
