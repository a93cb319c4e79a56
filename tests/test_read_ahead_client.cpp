// What the find service asks of the read-ahead: a folder changed between the workers' listing of
// it and the walk's arrival is counted as it was when a worker read it, or as it is when the walk
// arrives, the way a walk without workers reaching it at either moment counts it; a folder the
// walk opens itself, one of the top folder's walked in a step of its own, is counted exactly as
// the walk without workers counts it then.

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "fixture.h"
#include "platform/files/find.h"
#include "refuse_openat2.h"
#include "scan/tallies.h"
#include "scan/walker.h"

namespace {

// Every visitor call of the window's two stages, in order, with the record each was given.
std::vector<std::string> g_calls;

// The change made as the walk reaches the folder that holds the changed folder's parent, once.
std::function<void()> g_change;
std::string g_changeAt;

void RecordFile(const WIN32_FIND_DATAA* pFind, LPCSTR pszPath) {
    g_calls.push_back("F " + std::string(pszPath) + " " + std::to_string(pFind->nFileSizeLow) +
                      " " + std::to_string(pFind->dwFileAttributes));
}

void RecordSubfolder(const WIN32_FIND_DATAA*, LPCSTR pszPath, int nPhase) {
    g_calls.push_back("S" + std::to_string(nPhase) + " " + pszPath);
    if (nPhase == 0 && g_change && std::string_view(pszPath).ends_with(g_changeAt)) {
        std::exchange(g_change, nullptr)();
    }
}

void QueueTopSubfolder(const WIN32_FIND_DATAA* pFind, LPCSTR pszPath, int nPhase) {
    g_calls.push_back("S" + std::to_string(nPhase) + " " + pszPath);
    QueueSubfolder(pFind, pszPath, nPhase);
}

// The folder that changes, three levels down, where the walk takes listings that workers read
// below the folders it has entered, beside folders that do not change.
const std::string kChanged = "s/mid/target";

void MakeTree(const TempTree& t) {
    for (int i = 0; i < 8; ++i)
        t.File(kChanged + "/f" + std::to_string(i), 100 + i);
    t.File(kChanged + "/deeper/g", 7000);
    t.File("s/mid/other/h", 300);
    t.File("s/mid/m", 20);
    t.File("s/beside/b", 40);
    t.File("t/x/y", 1);
    // The top folder's subfolders hold what the changes change too, as either may be the one
    // walked last.
    for (const char* top : {"s/", "t/"}) {
        for (int i = 0; i < 8; ++i)
            t.File(top + ("f" + std::to_string(i)), 10 + i);
    }
}

struct ChangeCase {
    const char* name;
    // Changes the folder at path; outside is a folder beside the tree.
    std::function<void(const std::string& path, const std::string& outside)> change;
};

const ChangeCase kChanges[] = {
    {"AFileAdded",
     [](const std::string& p, const std::string&) {
         TempTree::FileAt(AT_FDCWD, (p + "/added").c_str(), 5000);
     }},
    {"AFileRemoved",
     [](const std::string& p, const std::string&) { std::filesystem::remove(p + "/f3"); }},
    {"TheFolderRemoved",
     [](const std::string& p, const std::string&) { std::filesystem::remove_all(p); }},
    {"ReplacedByALink",
     [](const std::string& p, const std::string& outside) {
         std::filesystem::rename(p, outside + "/moved");
         std::filesystem::create_directory_symlink(outside + "/moved", p);
     }},
    {"Renamed",
     [](const std::string& p, const std::string&) { std::filesystem::rename(p, p + "-renamed"); }},
    {"ItsPermissionsTakenAway",
     [](const std::string& p, const std::string&) { chmod(p.c_str(), 0); }},
    {"Unchanged", [](const std::string&, const std::string&) {}},
};

// How the read-ahead begins: as the window's first walk begins it, or at the program's start,
// with time for the workers to read the whole tree before the first walk.
enum class Start { Walk, AtStart };

// When and where the change is made: to the folder three levels down as the walk meets its
// parent, or as the walk meets the folder itself, after its parent was listed; or to the top
// folder's subfolder walked last, just before its step.
enum class When { AtParent, AtFolder, BeforeStep };

// The window's scan of a fresh tree with the given workers, the change made as when says, after
// a pause in which the workers read ahead.
std::vector<std::string> ScanChanging(const ChangeCase& c, int workers, Start start, When when) {
    TempTree t;
    TempTree outside;
    MakeTree(t);
    // A folder changed within the coarse clock's current tick is not read ahead.
    usleep(20000);
    SetFindReadAheadWorkers(workers);
    if (start == Start::AtStart) {
        FindReadAheadAtStart(t.str());
        usleep(100000);
    }
    std::string changed = t / kChanged;
    auto change = [&] {
        // Time for the workers to list the folders below; the walk is the same if they have not.
        if (workers)
            usleep(50000);
        c.change(changed, outside.str());
    };
    g_change = nullptr;
    if (when != When::BeforeStep) {
        g_changeAt = when == When::AtParent ? "\\s\\mid" : "\\s\\mid\\target";
        g_change = change;
    }
    g_calls.clear();
    g_subfolderList.RemoveAll();
    WalkFolder(t.str().c_str(), "*.*", RecordFile, QueueTopSubfolder, WALK_SUBFOLDERS);
    for (POSITION pos = g_subfolderList.GetHeadPosition(); pos;) {
        CString folder = g_subfolderList.GetNext(pos);
        if (when == When::BeforeStep && !pos) {
            std::string_view step = static_cast<const char*>(folder);
            changed = t / std::string(step.substr(step.rfind('\\') + 1));
            change();
        }
        WalkFolder(folder, "*.*", RecordFile, RecordSubfolder, WALK_RECURSIVE);
    }
    g_subfolderList.RemoveAll();
    g_change = nullptr;
    chmod(changed.c_str(), 0755);
    FindStopReadAhead();
    EXPECT_EQ(DescriptorsInto(t.root()), 0);
    // The tree's own path is replaced by a name, so that runs on different trees compare.
    for (std::string& call : g_calls) {
        if (auto at = call.find(t.str()); at != std::string::npos)
            call.replace(at, t.str().size(), "TOP");
    }
    return g_calls;
}

const ChangeCase& kUnchanged = kChanges[std::size(kChanges) - 1];

class ChangedBeforeTheWalk : public ::testing::TestWithParam<ChangeCase> {};

// A listing a worker read stands for its folder as the walk finds it: what is counted is what a
// walk without workers counts when the change comes before it meets the folder's parent, before
// it meets the folder, or after it has walked the folder.
TEST_P(ChangedBeforeTheWalk, AFolderBelowIsCountedAsItWasReadOrAsItIsNow) {
    std::vector<std::string> before = ScanChanging(kUnchanged, 0, Start::Walk, When::AtParent);
    std::vector<std::string> after = ScanChanging(GetParam(), 0, Start::Walk, When::AtParent);
    std::vector<std::string> between = ScanChanging(GetParam(), 0, Start::Walk, When::AtFolder);
    // The change shows in what the walk without workers met, where it can.
    bool permissionsIgnored = geteuid() == 0;
    std::string_view name = GetParam().name;
    if (name != "Unchanged" && !(name == "ItsPermissionsTakenAway" && permissionsIgnored)) {
        EXPECT_NE(after, before);
    }
    for (Start start : {Start::Walk, Start::AtStart}) {
        std::vector<std::string> got = ScanChanging(GetParam(), 4, start, When::AtParent);
        EXPECT_TRUE(got == before || got == after || got == between)
            << (start == Start::Walk ? "read as the walk goes" : "read at the start");
    }
}

// A folder the walk opens itself takes a listing read ahead only when it is of that folder as it
// is now, so that the step counts exactly what the walk without workers counts.
TEST_P(ChangedBeforeTheWalk, AFolderWalkedInAStepOfItsOwnIsCountedAsItIsNow) {
    std::vector<std::string> want = ScanChanging(GetParam(), 0, Start::Walk, When::BeforeStep);
    std::string_view name = GetParam().name;
    if (name != "Unchanged" && !(name == "ItsPermissionsTakenAway" && geteuid() == 0)) {
        EXPECT_NE(want, ScanChanging(kUnchanged, 0, Start::Walk, When::BeforeStep));
    }
    EXPECT_EQ(ScanChanging(GetParam(), 4, Start::Walk, When::BeforeStep), want)
        << "read as the walk goes";
    EXPECT_EQ(ScanChanging(GetParam(), 4, Start::AtStart, When::BeforeStep), want)
        << "read at the start";
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedBeforeTheWalk, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    int error;
};

class Openat2Refused : public ::testing::TestWithParam<Refusal> {};

// Where the system refuses to open a folder confined beneath another, the workers could open
// none: none is started, and the walker, opening folders without it, counts what the walk
// without workers counts.
TEST_P(Openat2Refused, StartsNoWorkerAndCountsAsTheWalkWithoutWorkers) {
    std::vector<std::string> want = ScanChanging(kUnchanged, 0, Start::Walk, When::AtParent);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!RefuseOpenat2(GetParam().error))
            _exit(2);
        int threads = -1;
        ChangeCase counting{"Counting", [&](const std::string&, const std::string&) {
                                threads = FindReadAheadThreadCount();
                            }};
        bool same = ScanChanging(counting, 4, Start::Walk, When::AtParent) == want && threads == 0;
        threads = -1;
        same = same && ScanChanging(counting, 4, Start::AtStart, When::AtParent) == want &&
               threads == 0;
        _exit(same && !::testing::Test::HasFailure() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "no seccomp filter can be set here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Refusals, Openat2Refused,
                         ::testing::Values(Refusal{"TheCallIsMissing", ENOSYS},
                                           Refusal{"ASandboxRefusesIt", EPERM}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
