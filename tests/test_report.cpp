// The real cobbleby-report: its folder comes from its arguments exactly as the window's does,
// and it prints the window's figures.

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <utility>
#include <vector>

#include "fixture.h"

extern char** environ;

namespace {

struct ReportRun {
    int status = -1;
    std::string out;
    std::string err;
    std::map<std::string, std::string> fields;
};

// Where the report's standard output goes.
enum class Output {
    Pipe,       // a pipe this test reads
    Full,       // a device that is always full
    Closed,     // no descriptor at all
    BrokenPipe, // a pipe whose reader has gone
};

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// Runs the report in folder cwd with args, collecting what it prints. With asUser, it runs
// under that user and group id through setpriv (for a root test to meet a refusal); env, when
// given, is added to the environment ("NAME=value" each).
ReportRun Report(const std::string& cwd, const std::vector<std::string>& args,
                 Output output = Output::Pipe, int asUser = -1,
                 const std::vector<std::string>& env = {}) {
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    for (auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    std::vector<std::string> words;
    if (asUser >= 0)
        words = {"setpriv", "--reuid=" + std::to_string(asUser),
                 "--regid=" + std::to_string(asUser), "--clear-groups", "--"};
    words.push_back(COBBLEBY_REPORT);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    ReportRun run;
    int outfd[2], errfd[2];
    if (pipe(outfd) != 0)
        return run;
    if (pipe(errfd) != 0) {
        close(outfd[0]);
        close(outfd[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    switch (output) {
    case Output::Full:
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
        break;
    case Output::Closed:
        posix_spawn_file_actions_addclose(&actions, 1);
        break;
    default:
        posix_spawn_file_actions_adddup2(&actions, outfd[1], 1);
    }
    posix_spawn_file_actions_adddup2(&actions, errfd[1], 2);
    posix_spawn_file_actions_addclose(&actions, outfd[0]);
    posix_spawn_file_actions_addclose(&actions, outfd[1]);
    posix_spawn_file_actions_addclose(&actions, errfd[0]);
    posix_spawn_file_actions_addclose(&actions, errfd[1]);
    if (output == Output::BrokenPipe)
        close(outfd[0]);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outfd[1]);
    close(errfd[1]);
    if (rc == 0 && output != Output::BrokenPipe)
        run.out = ReadAll(outfd[0]);
    if (rc == 0)
        run.err = ReadAll(errfd[0]);
    if (output != Output::BrokenPipe)
        close(outfd[0]);
    close(errfd[0]);
    if (rc != 0)
        return run;
    waitpid(pid, &run.status, 0);
    for (std::size_t start = 0; start < run.out.size();) {
        std::size_t end = run.out.find('\n', start);
        std::string line = run.out.substr(start, end - start);
        std::size_t tab = line.find('\t');
        if (tab != std::string::npos)
            run.fields[line.substr(0, tab)] = line.substr(tab + 1);
        start = end == std::string::npos ? run.out.size() : end + 1;
    }
    return run;
}

int ExitCode(const ReportRun& run) {
    return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

TEST(Report, PrintsEveryFigureAsTheWindowShowsIt) {
    TempTree t;
    MakeTypicalTree(t);
    ReportRun run = Report("/", {t.str()});
    EXPECT_EQ(run.status, 0);
    std::string want = "name\t" + t.root().filename().string() +
                       "\ntop_files\t2\ntop_k\t3\nsubfolders\t2\nsub_files\t3\nsub_k\t6\n"
                       "total_files\t5 \ntotal_k\t9 \ncaption\t" +
                       t.str() + "\n";
    // The name is what follows the last '\'; a path with none shows whole.
    want.replace(5, t.root().filename().string().size(), t.str());
    EXPECT_EQ(run.out, want);
}

// The program started from a folder that holds files named as the libraries it loads (here
// not libraries at all, which the loader would refuse, ending the program) loads the system's:
// its library search path names no folder relative to where it is started.
TEST(Report, LibrariesInTheFolderItIsStartedFromAreNotLoaded) {
    TempTree t;
    MakeTypicalTree(t);
    TempTree planted;
    for (const char* name : {"libstdc++.so.6", "libc.so.6", "libm.so.6", "libgcc_s.so.1",
                             "glibc-hwcaps/x86-64-v2/libstdc++.so.6", "x86_64/libstdc++.so.6"})
        planted.File(name, 1);
    ReportRun run = Report(planted.str(), {t.str()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.fields["total_files"], "5 ");
    EXPECT_EQ(run.err, "");
}

// The real program on folders named with '\': each is walked as itself, once, whether it is a
// subfolder or the folder the program is started on.
TEST(Report, FoldersNamedWithBackslashesAreWalkedAsThemselves) {
    TempTree t;
    t.File("f", 2048);
    t.File("\\/x", 5000);
    t.File("a\\/y", 3000);
    t.File("a/z", 1000);
    t.File("a\\b/w", 700);
    ReportRun run = Report("/", {t.str()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.fields["top_files"], "1");
    EXPECT_EQ(run.fields["top_k"], "2");
    EXPECT_EQ(run.fields["subfolders"], "4");
    EXPECT_EQ(run.fields["sub_files"], "4");
    EXPECT_EQ(run.fields["sub_k"], "9"); // 9,700 bytes
    EXPECT_EQ(run.fields["total_k"], "11 ");

    for (auto [folder, files, k] : {std::tuple{"\\", "1", "4"}, {"a\\b", "1", "0"}}) {
        run = Report("/", {t.str() + "/" + folder});
        EXPECT_EQ(run.fields["total_files"], std::string(files) + " ") << folder;
        EXPECT_EQ(run.fields["top_k"], k) << folder;
        EXPECT_EQ(run.fields["subfolders"], "0") << folder;
    }
}

// The real program under each double-byte locale, made with localedef in a temporary folder.
// Names ending in a byte those code pages read as a lead byte, and names with '\', are walked
// as themselves, as subfolders and as the folder the program is started on.
struct LocaleCase {
    const char* source; // the locale definition
    const char* charmap;
};

class DoubleByteLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(DoubleByteLocaleTest, NamesEndingInALeadByteAreWalked) {
    TempTree locales;
    std::string name = std::string(GetParam().source) + "." + GetParam().charmap;
    std::string make = std::string("localedef --no-warnings=ascii -i ") + GetParam().source +
                       " -f " + GetParam().charmap + " " + locales.str() + "/" + name +
                       " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
        GTEST_SKIP() << "localedef cannot make " << name;
    std::vector<std::string> env{"LOCPATH=" + locales.str(), "LC_ALL=" + name};

    TempTree t;
    t.File("f", 2048);
    t.File("\xe6\x97\xa5/w", 4000); // one CJK character in UTF-8: E6 97 A5
    t.File("a\x95/y", 3000);
    t.File("\\/x", 5000);
    t.File("a\\/v", 1000);
    t.File("a/z", 700);
    ReportRun run = Report("/", {t.str()}, Output::Pipe, -1, env);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.fields["subfolders"], "5");
    EXPECT_EQ(run.fields["sub_files"], "5");
    EXPECT_EQ(run.fields["sub_k"], "13"); // 13,700 bytes
    EXPECT_EQ(run.fields["total_files"], "6 ");

    for (auto [folder, k] : {std::pair{"\xe6\x97\xa5", "3"}, {"a\x95", "2"}, {"\\", "4"}}) {
        run = Report("/", {t.str() + "/" + folder}, Output::Pipe, -1, env);
        EXPECT_EQ(run.fields["total_files"], "1 ") << folder;
        EXPECT_EQ(run.fields["top_k"], k) << folder;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Locales, DoubleByteLocaleTest,
    ::testing::Values(LocaleCase{"zh_CN", "GBK"}, LocaleCase{"zh_CN", "GB18030"},
                      LocaleCase{"ja_JP", "SHIFT_JIS"}, LocaleCase{"ko_KR", "EUC-KR"},
                      LocaleCase{"zh_TW", "BIG5"}),
    [](const auto& info) {
        std::string n = std::string(info.param.source) + "_" + info.param.charmap;
        std::replace(n.begin(), n.end(), '-', '_');
        return n;
    });

struct LineCase {
    const char* label;
    std::vector<std::string> args; // relative to the fixture, which is the current directory
    std::string name;
    std::string caption;
    std::string totalFiles;
    int exitCode = 0;
};

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, TakesTheFolderFromTheArguments) {
    TempTree t;
    t.File("My Documents/letter", 10);
    t.File("-platform x/f", 1);
    t.File("trailing  /f1", 1);
    t.File("trailing  /f2", 1);
    t.File("bad\xff\xfe/f", 1);
    t.File("sub/inner/deep/g", 1);
    t.File("a file", 5);
    t.File("here", 1);
    t.File("\"quoted\"/q", 1);
    const LineCase& c = GetParam();
    ReportRun run = Report(t.str(), c.args);
    EXPECT_EQ(ExitCode(run), c.exitCode) << c.label;
    EXPECT_EQ(run.fields["name"], c.name) << c.label;
    EXPECT_EQ(run.fields["caption"], c.caption) << c.label;
    EXPECT_EQ(run.fields["total_files"], c.totalFiles) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        // No argument: the current directory, with an empty name and caption.
        LineCase{"empty", {}, "", "", "9 "}, LineCase{"empty argument", {""}, "", "", "9 "},
        LineCase{"blanks only", {"   "}, "", "", "9 "},
        // Arguments are joined by one blank, so a path with blanks needs no quotes.
        LineCase{"blank inside", {"My", "Documents"}, "My Documents", "My Documents", "1 "},
        LineCase{"one argument", {"My Documents"}, "My Documents", "My Documents", "1 "},
        // No argument is taken as an option of the toolkit.
        LineCase{"toolkit option", {"-platform", "x"}, "-platform x", "-platform x", "1 "},
        LineCase{"trailing blanks", {"trailing  "}, "trailing  ", "trailing  ", "2 "},
        LineCase{"not UTF-8", {"bad\xff\xfe"}, "bad\xff\xfe", "bad\xff\xfe", "1 "},
        // Quotes given by the user are part of the path.
        LineCase{
            "quotes kept", {"\"My Documents\""}, "\"My Documents\"", "\"My Documents\"", "0 ", 1},
        LineCase{"quoted folder", {"\"quoted\""}, "\"quoted\"", "\"quoted\"", "1 "},
        LineCase{"backslashes", {"sub\\inner"}, "inner", "sub\\inner", "1 "},
        LineCase{"relative", {"sub/inner/.."}, "sub/inner/..", "sub/inner/..", "1 "},
        LineCase{"a file", {"a file"}, "a file", "a file", "0 ", 1},
        LineCase{"missing", {"nowhere"}, "nowhere", "nowhere", "0 ", 1}));

} // namespace

namespace {

// Who the report runs as in the folder cases: root may read every folder, so a root test
// meets a refusal only as another user.
int UnprivilegedUser() {
    return geteuid() == 0 ? 65534 : -1;
}

struct FolderCase {
    const char* label;
    std::string folder; // relative to the fixture, which is the current directory
    const char* reason; // nullptr: no error
    std::string totalFiles;
};

class FolderFailureTest : public ::testing::TestWithParam<FolderCase> {};

// A folder that cannot be listed shows nothing, as in the window, and then is named on
// standard error with the reason; one that is merely empty is no error.
TEST_P(FolderFailureTest, SaysWhyTheFolderCannotBeListed) {
    TempTree t;
    t.File("a file", 5);
    t.File("full/f", 2048);
    t.Dir("empty");
    t.File("hidden only/.profile", 10);
    t.Dir("locked");
    t.File("locked/inside", 1);
    t.Link("nowhere", "dangling");
    ASSERT_EQ(chmod(t.str().c_str(), 0755), 0);
    ASSERT_EQ(chmod((t / "locked").c_str(), 0), 0);
    const FolderCase& c = GetParam();
    ReportRun run = Report(t.str(), {c.folder}, Output::Pipe, UnprivilegedUser());
    EXPECT_EQ(ExitCode(run), c.reason ? 1 : 0) << c.label;
    EXPECT_EQ(run.fields.size(), 9u) << c.label << ": the figures are printed all the same";
    EXPECT_EQ(run.fields["total_files"], c.totalFiles) << c.label;
    std::string want = c.reason ? "cobbleby-report: " + c.folder + ": " + c.reason + "\n" : "";
    EXPECT_EQ(run.err, want) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderFailureTest,
    ::testing::Values(
        FolderCase{"missing", "nowhere", "No such file or directory", "0 "},
        FolderCase{"under a missing folder", "nowhere/deeper", "No such file or directory", "0 "},
        FolderCase{"a link to nothing", "dangling", "No such file or directory", "0 "},
        FolderCase{"a file", "a file", "Not a directory", "0 "},
        FolderCase{"under a file", "a file/inner", "Not a directory", "0 "},
        FolderCase{"no permission", "locked", "Permission denied", "0 "},
        FolderCase{"empty", "empty", nullptr, "0 "},
        FolderCase{"only hidden names", "hidden only", nullptr, "0 "},
        FolderCase{"a folder", "full", nullptr, "1 "}));

struct OutputCase {
    const char* label;
    Output output;
    const char* message; // nullptr: none at all
};

class OutputFailureTest : public ::testing::TestWithParam<OutputCase> {};

// Figures that cannot be written fail the report; a reader that has gone ends it quietly.
TEST_P(OutputFailureTest, FailsWhenTheFiguresCannotBeWritten) {
    TempTree t;
    MakeTypicalTree(t);
    const OutputCase& c = GetParam();
    ReportRun run = Report("/", {t.str()}, c.output);
    bool killedByPipe = WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGPIPE;
    EXPECT_TRUE(killedByPipe || (WIFEXITED(run.status) && WEXITSTATUS(run.status) != 0))
        << c.label << ": status " << run.status;
    EXPECT_EQ(run.err, c.message ? std::string("cobbleby-report: write error: ") + c.message + "\n"
                                 : std::string())
        << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFailureTest,
    ::testing::Values(OutputCase{"full", Output::Full, "No space left on device"},
                      OutputCase{"closed", Output::Closed, "Bad file descriptor"},
                      OutputCase{"reader gone", Output::BrokenPipe, nullptr}));

} // namespace
