// The real programs under a hostile start: a small stack, scarce address space, scarce
// descriptors. Each case runs the built program in a child with the limit set, as a shell's
// ulimit or prlimit would, and checks that it ends the way a person can read: the exact
// figures, or one line on standard error saying what is missing and status 1; never a
// signal, never a wait without end.

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "fixture.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct Outcome {
    bool ended = false; // false: still running when the time was up, and killed
    int status = -1;
    std::string out;
    std::string err;
};

// The environment variables that name a display: without them the window's program ends at
// once, saying there is none, where it gets that far.
const std::vector<const char*> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// Runs program with one argument in folder cwd, with the resource's soft and hard limits set
// to limit, the variables unset taken out of its environment, and only the three standard
// descriptors open, and as many more as inherited (each on /dev/null), as a parent that leaks
// some would leave them.
Outcome RunLimited(const std::vector<std::string>& command, const std::string& cwd, int resource,
                   rlim_t limit, int seconds = 60, const std::vector<const char*>& unset = {},
                   int inherited = 0) {
    Outcome outcome;
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return outcome;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, 0);
        for (int fd = 3; fd < 1024; ++fd)
            close(fd);
        for (int i = 0; i < inherited; ++i) {
            if (open("/dev/null", O_RDONLY) < 0)
                _exit(125);
        }
        for (const char* name : unset)
            unsetenv(name);
        rlimit value{limit, limit};
        if (chdir(cwd.c_str()) != 0 || setrlimit(resource, &value) != 0)
            _exit(125);
        execvp(argv[0], argv.data());
        _exit(126);
    }
    close(out[1]);
    close(err[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        if (poll(fds, 2, 200) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? outcome.out : outcome.err).append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& p : fds) {
        if (p.fd >= 0)
            close(p.fd);
    }
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &outcome.status, WNOHANG) == pid) {
            outcome.ended = true;
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &outcome.status, 0);
    return outcome;
}

Outcome RunLimited(const char* program, const std::string& cwd, const std::string& arg,
                   int resource, rlim_t limit, int seconds = 60,
                   const std::vector<const char*>& unset = {}, int inherited = 0) {
    return RunLimited({program, arg}, cwd, resource, limit, seconds, unset, inherited);
}

std::string Field(const std::string& out, const std::string& name) {
    std::size_t at = out.find(name + "\t");
    if (at == std::string::npos)
        return "(none)";
    at += name.size() + 1;
    return out.substr(at, out.find('\n', at) - at);
}

// A chain of one-letter folders as deep as the walk's paths reach from the folder "c", with one
// file "f" of 3,000 bytes at its bottom: "c", "\a" per level and "\f" make 4,094 bytes, and a
// level deeper would not fit.
class DeepChain : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_tree = new TempTree;
        s_tree->Dir("c");
        int fd = s_tree->Chain("c", "a", 2045);
        TempTree::FileAt(fd, "f", 3000);
        close(fd);
        s_tree->File("few/one", 1);
        s_tree->File("few/sub/two", 2048);
    }
    static void TearDownTestSuite() {
        delete s_tree;
        s_tree = nullptr;
    }
    static TempTree* s_tree;
};
TempTree* DeepChain::s_tree = nullptr;

struct StackCase {
    rlim_t kib;
};

class SmallStack : public DeepChain, public ::testing::WithParamInterface<StackCase> {};

// The walk reaches the chain's bottom whatever stack the program inherits.
TEST_P(SmallStack, TheDeepestWalkIsExact) {
    Outcome run =
        RunLimited(COBBLEBY_REPORT, s_tree->str(), "c", RLIMIT_STACK, GetParam().kib * 1024);
    ASSERT_TRUE(run.ended) << "still running";
    ASSERT_TRUE(WIFEXITED(run.status)) << "signal " << WTERMSIG(run.status) << ": " << run.err;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
    EXPECT_EQ(Field(run.out, "subfolders"), "1") << run.out << run.err;
    EXPECT_EQ(Field(run.out, "total_files"), "1 ");
    EXPECT_EQ(Field(run.out, "total_k"), "2 ");
}

INSTANTIATE_TEST_SUITE_P(Cases, SmallStack,
                         ::testing::Values(StackCase{128}, StackCase{256}, StackCase{512},
                                           StackCase{8192}));

// On a stack of its own, the program also ends there: the toolkit's objects destroyed at exit
// refer to the data of the thread that made the application, freed once that thread ends.
// Nothing the program touches, to its end, may have been freed; only memcheck sees it, as
// the toolkit's own code makes the touch.
TEST_F(DeepChain, OnAThreadOfItsOwnTheProgramEndsTouchingNothingFreed) {
    if (kSanitized)
        GTEST_SKIP() << "memcheck does not run a build with sanitizers";
    if (system("valgrind --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "valgrind is not installed";
    Outcome run = RunLimited({"valgrind", "-q", "--error-exitcode=99", COBBLEBY_REPORT, "few"},
                             s_tree->str(), RLIMIT_STACK, 128 * 1024, 120);
    ASSERT_TRUE(run.ended) << "still running";
    ASSERT_TRUE(WIFEXITED(run.status)) << "signal " << WTERMSIG(run.status) << ": " << run.err;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
    EXPECT_EQ(Field(run.out, "total_files"), "2 ");
}

struct DescriptorCase {
    const char* program;
    const char* name;
    rlim_t limit;
    int inherited; // descriptors open beyond the standard three
    int free;      // what the program finds free: limit - 3 - inherited
};

class FewDescriptors : public DeepChain, public ::testing::WithParamInterface<DescriptorCase> {};

// Too few descriptors: one line naming what the program needs free and what it found free,
// status 1, nothing else; both programs say so before they look for a display.
TEST_P(FewDescriptors, SayWhatIsMissingAndEnd) {
    const DescriptorCase& c = GetParam();
    if (kSanitized && c.limit < 6)
        GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own before main";
    Outcome run =
        RunLimited(c.program, s_tree->str(), "few", RLIMIT_NOFILE, c.limit, 60, {}, c.inherited);
    ASSERT_TRUE(run.ended) << "still running";
    ASSERT_TRUE(WIFEXITED(run.status)) << "signal " << WTERMSIG(run.status) << ": " << run.err;
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_EQ(run.err, std::string(c.name) + ": too few file descriptors: needs 13 free, found " +
                           std::to_string(c.free) + "\n");
    EXPECT_EQ(run.out, "");
}

// The limit of 16 the programs accept with enough free, but not with two inherited.
INSTANTIATE_TEST_SUITE_P(
    Cases, FewDescriptors,
    ::testing::Values(DescriptorCase{COBBLEBY_REPORT, "cobbleby-report", 4, 0, 1},
                      DescriptorCase{COBBLEBY_REPORT, "cobbleby-report", 8, 0, 5},
                      DescriptorCase{COBBLEBY_REPORT, "cobbleby-report", 12, 0, 9},
                      DescriptorCase{COBBLEBY_REPORT, "cobbleby-report", 15, 0, 12},
                      DescriptorCase{COBBLEBY_REPORT, "cobbleby-report", 16, 2, 11},
                      DescriptorCase{COBBLEBY_WINDOW, "cobbleby", 4, 0, 1},
                      DescriptorCase{COBBLEBY_WINDOW, "cobbleby", 12, 0, 9},
                      DescriptorCase{COBBLEBY_WINDOW, "cobbleby", 15, 0, 12},
                      DescriptorCase{COBBLEBY_WINDOW, "cobbleby", 16, 2, 11}));

// At the fewest descriptors the programs accept, the scan is whole, the deep chain included
// (the walk gives up older enumerations and takes them back).
TEST_F(DeepChain, TheFewestDescriptorsAcceptedAreEnough) {
    // The sanitizers' runtime opens descriptors of its own as the read-ahead's threads end;
    // with none left it reports a fault of its own making, so it is given room for them.
    const rlim_t nFewest = kSanitized ? 16 + 2 * 12 : 16;
    Outcome run = RunLimited(COBBLEBY_REPORT, s_tree->str(), "few", RLIMIT_NOFILE, nFewest);
    ASSERT_TRUE(run.ended && WIFEXITED(run.status)) << run.err;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
    EXPECT_EQ(Field(run.out, "total_files"), "2 ");
    EXPECT_EQ(Field(run.out, "total_k"), "2 ");
    run = RunLimited(COBBLEBY_REPORT, s_tree->str(), "c", RLIMIT_NOFILE, nFewest);
    ASSERT_TRUE(run.ended && WIFEXITED(run.status)) << run.err;
    EXPECT_EQ(Field(run.out, "total_files"), "1 ");
}

// The last line of text, without its newline.
std::string LastLine(std::string text) {
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    std::size_t newline = text.rfind('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}

// The limits on address space tried: every 2 MiB through the range where the toolkit's
// libraries stop fitting (below about 76 MiB) and where they fit but leave too little room to
// start (below about 92), then every 8 MiB.
std::vector<rlim_t> AddressSpaceLimitsMiB() {
    std::vector<rlim_t> limits;
    for (rlim_t mib = 64; mib < 100; mib += 2)
        limits.push_back(mib);
    for (rlim_t mib = 104; mib <= 320; mib += 8)
        limits.push_back(mib);
    return limits;
}

// Every limit on address space from 64 MiB up: the report ends, by itself, with the exact
// figures or with "Out of memory." on standard error and status 1, also where the toolkit's
// libraries cannot even be mapped.
TEST_F(DeepChain, ScarceAddressSpaceEndsWithFiguresOrOutOfMemory) {
    if (kSanitized)
        GTEST_SKIP() << "the sanitizers reserve more address space than any of these limits";
    for (rlim_t mib : AddressSpaceLimitsMiB()) {
        Outcome run = RunLimited(COBBLEBY_REPORT, s_tree->str(), "few", RLIMIT_AS, mib << 20);
        SCOPED_TRACE(std::to_string(mib) + " MiB: " + run.err);
        ASSERT_TRUE(run.ended) << "still running";
        ASSERT_TRUE(WIFEXITED(run.status)) << "signal " << WTERMSIG(run.status);
        if (WEXITSTATUS(run.status) == 0 && run.out.find("caption\t") != std::string::npos) {
            EXPECT_EQ(Field(run.out, "total_files"), "2 ");
            EXPECT_EQ(Field(run.out, "total_k"), "2 ");
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(run.status), 1);
        EXPECT_EQ(LastLine(run.err), "cobbleby-report: Out of memory.");
    }
}

// The window's program under the same limits, with no display named: it ends with "Out of
// memory." where it cannot load or start, and otherwise gets as far as the display, which is
// not there; status 1 either way.
TEST_F(DeepChain, ScarceAddressSpaceEndsTheWindowWithOutOfMemoryOrNoDisplay) {
    if (kSanitized)
        GTEST_SKIP() << "the sanitizers reserve more address space than any of these limits";
    bool outOfMemory = false;
    for (rlim_t mib : AddressSpaceLimitsMiB()) {
        Outcome run =
            RunLimited(COBBLEBY_WINDOW, s_tree->str(), "few", RLIMIT_AS, mib << 20, 60, kNoDisplay);
        SCOPED_TRACE(std::to_string(mib) + " MiB: " + run.err);
        ASSERT_TRUE(run.ended) << "still running";
        ASSERT_TRUE(WIFEXITED(run.status)) << "signal " << WTERMSIG(run.status);
        EXPECT_EQ(WEXITSTATUS(run.status), 1);
        std::string last = LastLine(run.err);
        outOfMemory = outOfMemory || last == "cobbleby: Out of memory.";
        if (last != "cobbleby: Out of memory.") {
            EXPECT_EQ(last, "cobbleby: cannot open display (DISPLAY is not set)");
        }
        EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(outOfMemory) << "no limit was low enough to leave the window short of memory";
}

// When the program proper cannot be loaded for any other reason, the executable says what the
// system's loader said, in one line, and ends with status 1: here an executable copied to a
// folder without it (in the build folder, where programs may run; a temporary folder may
// forbid it).
TEST_F(DeepChain, AMissingProgramProperIsNamed) {
    TempTree alone(std::filesystem::path(COBBLEBY_REPORT).parent_path().parent_path());
    std::string copy = alone.str() + "/cobbleby-report";
    std::filesystem::copy_file(COBBLEBY_REPORT, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    Outcome run = RunLimited(copy.c_str(), s_tree->str(), "few", RLIMIT_NOFILE, 64);
    ASSERT_TRUE(run.ended && WIFEXITED(run.status)) << run.err;
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_EQ(run.err, "cobbleby-report: cobbleby-report.so: cannot open shared object file: No "
                       "such file or directory\n");
    EXPECT_EQ(run.out, "");
}

} // namespace
