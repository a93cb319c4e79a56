// The real cobbleby-report: its folder comes from its arguments exactly as the window's does,
// and it prints the window's figures.

#include <algorithm>
#include <cstdlib>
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
    std::map<std::string, std::string> fields;
};

// Runs the report in folder cwd with args, collecting what it prints; env, when given, is added
// to the environment ("NAME=value" each).
ReportRun Report(const std::string& cwd, const std::vector<std::string>& args,
                 const std::vector<std::string>& env = {}) {
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    for (auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(COBBLEBY_REPORT)};
    for (auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipefd[2];
    ReportRun run;
    if (pipe(pipefd) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipefd[0]);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, COBBLEBY_REPORT, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipefd[1]);
    char buffer[4096];
    for (ssize_t n; rc == 0 && (n = read(pipefd[0], buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, static_cast<std::size_t>(n));
    close(pipefd[0]);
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
    ReportRun run = Report("/", {t.str()}, env);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.fields["subfolders"], "5");
    EXPECT_EQ(run.fields["sub_files"], "5");
    EXPECT_EQ(run.fields["sub_k"], "13"); // 13,700 bytes
    EXPECT_EQ(run.fields["total_files"], "6 ");

    for (auto [folder, k] : {std::pair{"\xe6\x97\xa5", "3"}, {"a\x95", "2"}, {"\\", "4"}}) {
        run = Report("/", {t.str() + "/" + folder}, env);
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
    EXPECT_EQ(run.status, 0) << c.label;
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
        LineCase{"quotes kept", {"\"My Documents\""}, "\"My Documents\"", "\"My Documents\"", "0 "},
        LineCase{"quoted folder", {"\"quoted\""}, "\"quoted\"", "\"quoted\"", "1 "},
        LineCase{"backslashes", {"sub\\inner"}, "inner", "sub\\inner", "1 "},
        LineCase{"relative", {"sub/inner/.."}, "sub/inner/..", "sub/inner/..", "1 "},
        LineCase{"a file", {"a file"}, "a file", "a file", "0 "},
        LineCase{"missing", {"nowhere"}, "nowhere", "nowhere", "0 "}));

} // namespace
