// Hostile folder trees: every entry that can be read is counted exactly, what cannot be read
// counts as nothing, and nothing is followed, opened, blocked on, overflowed or leaked.

#include <csignal>
#include <cstring>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <limits>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>

#include "platform/files/find.h"
#include "platform/text/makepath.h"
#include "refuse_openat2.h"
#include "scan_harness.h"

namespace {

class HostileTest : public ScanTest {
protected:
    void SetUp() override {
        ScanTest::SetUp();
        m_fds = DescriptorsAfterWalks();
    }
    void TearDown() override {
        EXPECT_EQ(DescriptorsAfterWalks(), m_fds);
        EXPECT_EQ(OpenEnumerationCount(), 0);
        ScanTest::TearDown();
    }
    TempTree t;
    int m_fds = 0;
};

TEST_F(HostileTest, AChainFarDeeperThanAPathCanNameIsWalkedAsFarAsPathsReach) {
    int fd = t.Chain("", "d", 100000);
    TempTree::FileAt(fd, "bottom", 1);
    close(fd);
    fd = t.Chain("", "d", 1000);
    TempTree::FileAt(fd, "reachable", 7);
    close(fd);
    SoftDescriptorLimit limit(256);
    EXPECT_EQ(ScanAsTheWindowDoes(t.str()), (Totals{1, 7, 1}));
}

TEST_F(HostileTest, LongNamesAndPathsAroundTheOldLimit) {
    std::string name255(255, 'n');
    t.File(name255, 5);
    t.File("sub/" + name255, 6);
    std::string folder255(255, 'd');
    t.File(folder255 + "/" + name255, 7);
    // Full paths of exactly 259 and 260 bytes.
    std::string base = t.str() + "/p";
    t.File("p/" + std::string(259 - base.size() - 1, 'a'), 1);
    t.File("p/" + std::string(260 - base.size() - 1, 'b'), 2);
    EXPECT_EQ(ScanAsTheWindowDoes(t.str()), (Totals{5, 21, 3}));
}

TEST_F(HostileTest, SpecialEntriesAreListedButNeverOpenedOrFollowed) {
    t.File("target/inside", 1000);
    ASSERT_EQ(mkfifo((t / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((t / "target/fifo").c_str(), 0600), 0);
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string sock = t / "sock";
    std::strncpy(addr.sun_path, sock.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    bool device = mknod((t / "null").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    std::string longTarget(4000, 'x');
    struct {
        std::string target;
        const char* name;
    } links[] = {{"target", "to-folder"}, {"target/fifo", "to-fifo"}, {"/", "to-root"},
                 {"..", "to-up"},         {"itself", "itself"},       {"loop-b", "loop-a"},
                 {"loop-a", "loop-b"},    {"missing", "dangling"},    {longTarget, "long"}};
    LONGLONG linkBytes = 0;
    for (auto& l : links) {
        t.Link(l.target, l.name);
        linkBytes += static_cast<LONGLONG>(l.target.size());
    }
    // A FIFO that were opened would block; the alarm turns that into a failure.
    alarm(60);
    Totals got = ScanAsTheWindowDoes(t.str());
    alarm(0);
    close(s);
    LONGLONG entries = 2 + 9 + 1 + (device ? 1 : 0); // FIFOs, links, socket, device
    EXPECT_EQ(got, (Totals{entries + 1, 1000 + linkBytes, 1}));
}

TEST_F(HostileTest, StrangeNamesAreCountedByTheRules) {
    const char* names[] = {"new\nline",   "tab\there",   "cr\rhere", "\x1b[31mred\x1b[0m",
                           "bad\xff\xfe", "back\\slash", "-leading", "%s%n%x",
                           "*",           "?",           "~",        "&amp;&",
                           "<b>x</b>",    "trailing\\",  " blank ",  "\xe2\x80\xae"};
    for (const char* n : names) {
        t.File(n, 10);
        t.File(std::string(n) + "-dir/" + n, 100);
    }
    for (const char* n : {".hidden", "..dots", ".cache/inside"})
        t.File(n, 1000);
    Totals got = ScanAsTheWindowDoes(t.str());
    // Every folder is walked as itself, those whose names hold '\' included.
    EXPECT_EQ(got.subfolders, 16);
    EXPECT_EQ(got.files, 16 + 16);
    EXPECT_EQ(got.bytes, 160 + 1600);
}

TEST_F(HostileTest, AFolderSwappedForALinkIsNotFollowed) {
    t.File("elsewhere/big", 1 << 20);
    t.File("victim/small", 10);
    // Queued by the first stage, then swapped before its own walk.
    ASSERT_EQ(ScanTopLevel(t.str()).subfolders, 2);
    std::filesystem::rename(t / "victim", t / "moved");
    t.Link(t / "elsewhere", "victim");
    g_nFiles = g_nBytes = 0;
    for (POSITION pos = g_subfolderList.GetHeadPosition(); pos;) {
        CString path = g_subfolderList.GetNext(pos);
        if (path.View().ends_with("victim"))
            WalkFolder(path, "*.*", CountFile, nullptr, WALK_RECURSIVE);
    }
    g_subfolderList.RemoveAll();
    EXPECT_EQ(g_nFiles, 0);
    EXPECT_EQ(g_nBytes, 0);
}

std::function<void(LPCSTR)> g_atPhase0;

void OnSubfolder(const WIN32_FIND_DATAA*, LPCSTR pszPath, int nPhase) {
    if (nPhase == 0 && g_atPhase0)
        g_atPhase0(pszPath);
}

TEST_F(HostileTest, ChangesDuringAWalkNeverCrashOrCountTwice) {
    for (int i = 0; i < 50; ++i)
        t.File("a/f" + std::to_string(i), 1);
    t.File("b/inner/x", 5);
    t.File("elsewhere/y", 1000);
    g_atPhase0 = [&](LPCSTR path) {
        std::string p = path;
        if (p.ends_with("\\a")) {
            for (int i = 0; i < 50; i += 2)
                std::filesystem::remove(t / ("a/f" + std::to_string(i)));
        }
        if (p.ends_with("\\b")) {
            std::filesystem::rename(t / "b/inner", t / "b/renamed");
        }
        if (p.ends_with("\\renamed") || p.ends_with("\\inner")) {
            std::filesystem::rename(t / "b/renamed", t / "b/gone");
            t.Link(t / "elsewhere", "b/renamed");
        }
    };
    ResetTallies();
    WalkFolder(t.str().c_str(), "*.*", CountFile, OnSubfolder, WALK_RECURSIVE);
    g_atPhase0 = nullptr;
    // Half of a's files are gone before its walk; the folder renamed away is not found, and the
    // link put in its place is not followed, so elsewhere counts once.
    if (COBBLEBY_READ_AHEAD_WORKERS == 0) {
        EXPECT_EQ(g_nFiles, 25 + 1);
        EXPECT_EQ(g_nBytes, 25 + 1000);
        return;
    }
    // A listing a worker read before a change stands for its folder as it was then: a's files
    // are 25 to 50, x counts at most once, and elsewhere exactly once, through its own name.
    LONGLONG x = (g_nBytes - g_nFiles - 999) / 4;
    EXPECT_TRUE(x == 0 || x == 1) << g_nFiles << " files, " << g_nBytes << " bytes";
    EXPECT_GE(g_nFiles - x - 1, 25);
    EXPECT_LE(g_nFiles - x - 1, 50);
    EXPECT_EQ(g_nBytes - 5 * x - (g_nFiles - x - 1), 1000);
}

// A folder renamed away after it was listed is not found, and no folder whose path reads the
// same is opened in its place: not the sibling "a" for "a\", not the folder itself for "\", not
// the sibling "a" for "a" and a lone lead byte. Both when the walk reaches it from the
// enumeration that listed it and when the window walks it as a queued subfolder.
TEST_F(HostileTest, AFolderGoneAfterItsListingIsNotReplacedByAnother) {
    struct Case {
        std::string gone;
        UINT codePage;
    };
    for (const Case& c : {Case{"a\\", CP_UTF8}, Case{"\\", CP_UTF8}, Case{"\\\\", CP_UTF8},
                          Case{"a\x95", 932u}, Case{"a\xa5", 936u}}) {
        CodePageScope codePage(c.codePage);
        TempTree tree;
        tree.File("a/in-a", 1000);
        tree.File("keep/in-keep", 10);
        tree.File(c.gone + "/in-gone", 100000);
        tree.File("inner/" + c.gone + "/deep", 100000);
        tree.File("inner/a/in-inner-a", 3000);
        // The queued walk of the gone folder.
        ASSERT_EQ(ScanTopLevel(tree.str()).subfolders, 4);
        std::filesystem::rename(tree / c.gone, tree / "moved");
        g_nFiles = g_nBytes = 0;
        for (POSITION pos = g_subfolderList.GetHeadPosition(); pos;)
            WalkFolder(g_subfolderList.GetNext(pos), "*.*", CountFile, nullptr, WALK_RECURSIVE);
        g_subfolderList.RemoveAll();
        EXPECT_EQ(g_nBytes, 1000 + 10 + 100000 + 3000) << c.gone;
        // The walk of the gone folder reached from its parent's enumeration.
        std::filesystem::rename(tree / "moved", tree / c.gone);
        g_atPhase0 = [&](LPCSTR path) {
            std::string inner = tree / ("inner/" + c.gone);
            if (std::string_view(path).ends_with(c.gone) && std::filesystem::exists(inner))
                std::filesystem::rename(inner, tree / "inner-moved");
        };
        ResetTallies();
        WalkFolder((tree / "inner").c_str(), "*.*", CountFile, OnSubfolder, WALK_RECURSIVE);
        g_atPhase0 = nullptr;
        // A listing a worker read before the rename stands for the folder as it was; no other
        // folder is ever counted in its place.
        if (COBBLEBY_READ_AHEAD_WORKERS == 0 || g_nBytes != 3000 + 100000) {
            EXPECT_EQ(g_nBytes, 3000) << c.gone;
        }
    }
}

TEST_F(HostileTest, TheScannedFolderRemovedMidScanEndsQuietly) {
    t.File("top/a/x", 1);
    t.File("top/b/y", 2);
    g_atPhase0 = [&](LPCSTR) { TempTree::RemoveTreeAt(AT_FDCWD, (t / "top").c_str()); };
    ResetTallies();
    WalkFolder((t / "top").c_str(), "*.*", CountFile, OnSubfolder, WALK_RECURSIVE);
    g_atPhase0 = nullptr;
    EXPECT_LE(g_nFiles, 1);
}

TEST_F(HostileTest, TheCurrentDirectoryRemovedYieldsNothing) {
    t.Dir("cwd");
    Totals got;
    {
        CurrentDirectoryScope cwd(t / "cwd");
        ASSERT_TRUE(cwd.Entered());
        ASSERT_EQ(rmdir((t / "cwd").c_str()), 0);
        got = ScanAsTheWindowDoes("");
    }
    EXPECT_EQ(got, (Totals{0, 0, 0}));
}

TEST_F(HostileTest, TwoHundredThousandFilesInOneFolder) {
    int dir = open(t.str().c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < 200000; ++i)
        TempTree::FileAt(dir, ("file-" + std::to_string(i)).c_str(), i % 3);
    close(dir);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    EXPECT_EQ(ScanAsTheWindowDoes(t.str()), (Totals{200000, 199999, 0}));
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024); // KiB: the listing is streamed
}

TEST_F(HostileTest, SixtySixThousandSubfolders) {
    MakeSubfolders(t, 66000, "s", 1000, 2048);
    EXPECT_EQ(ScanAsTheWindowDoes(t.str()), (Totals{66, 66 * 2048, 66000}));
}

TEST(HostileSizes, SparseFilesPastTheLargestSumNeverWrap) {
    // tmpfs holds files of any apparent size without storing them.
    std::string shm = "/dev/shm/cobbleby-sparse-" + std::to_string(getpid());
    ASSERT_EQ(mkdir(shm.c_str(), 0700), 0);
    const LONGLONG quarter = 1LL << 61;
    int made = 0;
    for (int i = 0; i < 5; ++i) {
        int fd = open((shm + "/s" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0600);
        made += fd >= 0 && ftruncate(fd, quarter) == 0;
        if (fd >= 0)
            close(fd);
    }
    Totals got = ScanAsTheWindowDoes(shm);
    TempTree::RemoveTreeAt(AT_FDCWD, shm.c_str());
    if (made < 5)
        GTEST_SKIP() << "this tmpfs refuses files of 2^61 bytes";
    EXPECT_EQ(got.files, 5);
    EXPECT_EQ(got.bytes, std::numeric_limits<LONGLONG>::max());
    EXPECT_GT(BytesToK(got.bytes), 0);
}

// Runs body in a child process and returns what it returned, or why the child failed.
std::string InChild(const std::function<std::string()>& body) {
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return "pipe failed";
    pid_t pid = fork();
    if (pid < 0)
        return "fork failed";
    if (pid == 0) {
        close(pipefd[0]);
        std::string result = body();
        ssize_t n = write(pipefd[1], result.data(), result.size());
        _exit(n < 0 ? 2 : 0);
    }
    close(pipefd[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = read(pipefd[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(n));
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result += " (the child failed)";
    return result;
}

// Runs body as an unprivileged user in a child process, for checks that root would pass by
// ignoring permissions. body returns a failure message, or an empty string.
void AsUnprivileged(const std::string& root, const std::function<std::string()>& body) {
    if (geteuid() != 0) {
        std::string failure = body();
        EXPECT_EQ(failure, "");
        return;
    }
    ASSERT_EQ(chown(root.c_str(), 65534, 65534), 0);
    std::string failure = InChild([&]() -> std::string {
        if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
            setresuid(65534, 65534, 65534) != 0)
            return "cannot drop privileges";
        return body();
    });
    EXPECT_EQ(failure, "");
}

TEST(HostilePermissions, WhatCannotBeReadCountsAsNothing) {
    TempTree t;
    AsUnprivileged(t.str(), [&]() -> std::string {
        t.File("readable/a", 100);
        t.File("locked/b", 200);
        t.File("listonly/c", 300);
        t.Dir("listonly/sub");
        t.File("listonly/sub/d", 400);
        t.File("secret", 50);
        chmod((t / "locked").c_str(), 0);
        chmod((t / "listonly").c_str(), 0444);
        chmod((t / "secret").c_str(), 0);
        Totals got = ScanAsTheWindowDoes(t.str());
        chmod((t / "locked").c_str(), 0700);
        chmod((t / "listonly").c_str(), 0700);
        // The unreadable file is still listed and sized; the locked folder gives nothing; the
        // folder that can be listed but not searched gives no file it cannot examine.
        Totals want{2, 50 + 100, 3};
        if (!(got == want)) {
            std::ostringstream os;
            os << "got " << got << ", want " << want;
            return os.str();
        }
        return "";
    });
}

// Runs body in a child process with a mount namespace of its own; the result says why it
// could not, or what body found wrong.
std::string InMountNamespace(const std::function<std::string()>& body) {
    return InChild([&]() -> std::string {
        int flags = CLONE_NEWNS | (geteuid() == 0 ? 0 : CLONE_NEWUSER);
        if (unshare(flags) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return "skip: no mount namespace here";
        return body();
    });
}

struct MountCase {
    const char* name;
    int openat2Refusal; // 0: the system offers openat2
    bool staged;        // the window's two stages, or one recursive walk
    bool oneLevelDown;  // the folder bound onto its own subfolder, not onto a deeper one
};

class HostileMounts : public ::testing::TestWithParam<MountCase> {};

// A folder bound onto its own descendant is not entered again; another folder bound into the
// tree is walked like any other, whether or not the system can tell mounts apart on opening.
TEST_P(HostileMounts, ABoundFolderIsEnteredOnlyWhenItIsNotOneTheWalkIsIn) {
    TempTree t;
    TempTree other;
    const MountCase& c = GetParam();
    // Either the folder is bound onto a/b, below its subfolder a, or onto its own subfolder b,
    // which the first stage queues and the next step walks; another folder is bound beside.
    std::string within = c.oneLevelDown ? "" : "a/";
    t.File("own", 1);
    if (!c.oneLevelDown)
        t.File("a/x", 10);
    t.Dir(within + "b");
    t.Dir(within + "c");
    other.File("y", 100);
    std::string result = InMountNamespace([&]() -> std::string {
        auto bind = [](const std::string& from, const std::string& onto) {
            return mount(from.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) == 0;
        };
        if (!bind(t.str(), t / (within + "b")) || !bind(other.str(), t / (within + "c")))
            return "skip: bind mounts are not allowed here";
        if (c.openat2Refusal && !RefuseOpenat2(c.openat2Refusal))
            return "skip: no system call filter here";
        Totals got;
        Totals want =
            c.oneLevelDown ? Totals{2, 101, c.staged ? 2 : 0} : Totals{3, 111, c.staged ? 1 : 0};
        if (c.staged) {
            got = ScanAsTheWindowDoes(t.str());
        } else {
            got = CountRecursively(t.str());
        }
        if (got == want)
            return "";
        std::ostringstream os;
        os << "got " << got << ", want " << want;
        return os.str();
    });
    if (result.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << result.substr(6);
    EXPECT_EQ(result, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileMounts,
    ::testing::Values(MountCase{"Staged", 0, true, false}, MountCase{"Recursive", 0, false, false},
                      MountCase{"StagedWithoutOpenat2", ENOSYS, true, false},
                      MountCase{"RecursiveWithoutOpenat2", ENOSYS, false, false},
                      MountCase{"RecursiveWithOpenat2Filtered", EPERM, false, false},
                      MountCase{"OntoItsSubfolderStaged", 0, true, true},
                      MountCase{"OntoItsSubfolderRecursive", 0, false, true},
                      MountCase{"OntoItsSubfolderStagedWithoutOpenat2", ENOSYS, true, true},
                      MountCase{"OntoItsSubfolderRecursiveWithoutOpenat2", ENOSYS, false, true},
                      MountCase{"OntoItsSubfolderStagedWithOpenat2Filtered", EPERM, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Folder names whose joined paths read ambiguously: '\' anywhere in a name, alone, doubled or
// last, and names ending in a byte that the double-byte code pages take for a lead byte, in
// every code page the program selects. Each case is a set of sibling names, put side by side
// at every depth, each folder holding files of sizes of its own, so that a folder walked in
// place of another, twice, or not at all changes the figures.
struct NameCase {
    const char* label;
    std::vector<std::string> names;
};

struct NameParam {
    NameCase names;
    UINT codePage;
};

void PrintTo(const NameParam& p, std::ostream* os) {
    *os << p.names.label << " in code page " << p.codePage;
}

std::string PrintNameParam(const ::testing::TestParamInfo<NameParam>& info) {
    return std::string(info.param.names.label) + "_cp" + std::to_string(info.param.codePage);
}

// The figures by the counting rules, read from the tree directly: every entry whose name does
// not begin with '.' and that is not a folder counts with its size, every such folder is
// entered.
void CountTree(const std::filesystem::path& folder, Totals& t) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string()[0] == '.')
            continue;
        if (entry.is_directory() && !entry.is_symlink())
            CountTree(entry.path(), t);
        else {
            t.files += 1;
            t.bytes += static_cast<LONGLONG>(entry.symlink_status().type() ==
                                                     std::filesystem::file_type::regular
                                                 ? entry.file_size()
                                                 : 0);
        }
    }
}

Totals CountByTheRules(const std::filesystem::path& folder) {
    Totals t;
    CountTree(folder, t);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string()[0] != '.' && entry.is_directory() &&
            !entry.is_symlink())
            ++t.subfolders;
    }
    return t;
}

// The folder's subfolders in the order the directory lists them.
std::vector<std::string> SubfoldersInListingOrder(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    DIR* d = opendir(folder.c_str());
    while (dirent* e = d ? readdir(d) : nullptr) {
        std::string name = e->d_name;
        if (name[0] != '.' && std::filesystem::is_directory(folder / name))
            names.push_back(name);
    }
    if (d)
        closedir(d);
    return names;
}

class HostileNames : public ScanTest, public ::testing::WithParamInterface<NameParam> {
protected:
    void SetUp() override {
        ScanTest::SetUp();
        // Folder i at depth k holds one file of 1000 * (i + 1) + k bytes and, for k < 3, the
        // same names one level down; "d" holds them a level down too.
        const auto& names = GetParam().names.names;
        std::vector<std::string> level{""};
        for (int depth = 1; depth <= 3; ++depth) {
            std::vector<std::string> next;
            for (const std::string& parent : level) {
                for (std::size_t i = 0; i < names.size(); ++i) {
                    std::string rel = parent + names[i] + "/";
                    t.File(rel + "f", 1000 * static_cast<int>(i + 1) + depth);
                    next.push_back(rel);
                }
            }
            level = std::move(next);
        }
        t.File("top-file", 2048);
        t.File("d/" + names[0] + "/g", 7);
    }
    TempTree t;
};

TEST_P(HostileNames, EveryFolderIsWalkedAsItselfOnceAtEveryDepth) {
    CodePageScope codePage(GetParam().codePage);
    std::filesystem::path top = t.str();
    Totals expected = CountByTheRules(top);
    EXPECT_EQ(CountRecursively(t.str()).files, expected.files);
    EXPECT_EQ(g_nBytes, expected.bytes);

    // The window's two stages, each queued subfolder's walk checked against the folder it was
    // listed as: the queue holds them last listed first.
    Totals first = ScanTopLevel(t.str());
    EXPECT_EQ(first, (Totals{1, 2048, expected.subfolders}));
    std::vector<std::string> listed = SubfoldersInListingOrder(top);
    ASSERT_EQ(static_cast<std::size_t>(g_subfolderList.GetCount()), listed.size());
    auto name = listed.rbegin();
    for (POSITION pos = g_subfolderList.GetHeadPosition(); pos; ++name) {
        CString path = g_subfolderList.GetNext(pos);
        g_nFiles = g_nBytes = 0;
        WalkFolder(path, "*.*", CountFile, nullptr, WALK_RECURSIVE);
        Totals want = CountByTheRules(top / *name);
        EXPECT_EQ(g_nFiles, want.files) << "walking " << path.View();
        EXPECT_EQ(g_nBytes, want.bytes) << "walking " << path.View();
    }
    g_subfolderList.RemoveAll();
    EXPECT_EQ(ScanAsTheWindowDoes(t.str()), expected);
    // The current directory, whose subfolders' paths are their bare names.
    CurrentDirectoryScope cwd(t.str());
    ASSERT_TRUE(cwd.Entered());
    EXPECT_EQ(ScanAsTheWindowDoes(""), expected);
}

TEST_P(HostileNames, EachFolderIsWalkedAsItselfAsTheTopFolder) {
    CodePageScope codePage(GetParam().codePage);
    const auto& names = GetParam().names.names;
    for (const std::string& parent :
         {t.str() + "/", t.str() + "/d/", t.str() + "/" + names[0] + "/"}) {
        for (const std::string& n : names) {
            std::string path = parent + n;
            // A path ending in '\' joins to the same search string as the path without it;
            // where both name folders, the '\' is read as a separator.
            std::string_view shorter = std::string_view(path).substr(0, path.size() - 1);
            if (!NeedsSeparator(path) && NeedsSeparator(shorter) &&
                std::filesystem::is_directory(std::string(shorter)))
                continue;
            if (!std::filesystem::is_directory(path))
                continue;
            // Both as the first folder the process walks and after its parent was walked.
            for (bool parentFirst : {false, true}) {
                FindStopReadAhead();
                if (parentFirst)
                    ScanAsTheWindowDoes(parent);
                EXPECT_EQ(ScanAsTheWindowDoes(path), CountByTheRules(path))
                    << "top " << path << (parentFirst ? " after its parent" : "");
            }
        }
    }
}

const NameCase kNameCases[] = {
    {"TrailingBackslash", {"a\\", "a"}},
    {"BackslashAlone", {"\\", "b"}},
    {"BackslashDoubled", {"\\\\", "\\"}},
    {"BackslashesLast", {"a\\\\", "a\\", "a"}},
    {"BackslashInside", {"a\\b", "a", "b"}},
    {"BackslashFirst", {"\\a", "a"}},
    {"OddCjkInUtf8", {"\xe6\x97\xa5", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"}},
    {"OddCjkThenBackslash", {"\xe6\x97\xa5\\", "\xe6\x97\xa5"}},
    {"ShiftJisLeadLast", {"a\x95", "a\x95\\"}},
    {"LeadByteAlone", {"\x95", "\x81", "\x95\\"}},
    {"LeadThenDoubleBackslash", {"\x95\\\\", "\x95\\"}},
};

std::vector<NameParam> NameParams() {
    std::vector<NameParam> params;
    for (const NameCase& c : kNameCases) {
        for (UINT cp : {CP_UTF8, CP_SINGLE_BYTE, 932u, 936u, 949u, 950u})
            params.push_back({c, cp});
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(Names, HostileNames, ::testing::ValuesIn(NameParams()), PrintNameParam);

} // namespace
